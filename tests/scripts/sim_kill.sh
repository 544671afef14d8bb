#!/usr/bin/env bash
# Killing the driver with SIGKILL while it plays and writes its store leaves
# a store that the next run reads: never torn, never set aside.
set -u
sim=${FF_SIM:?}
trials=${FF_KILL_TRIALS:-200}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
# Wall-clock paced play: the store flushes about once a second while dirty.
{
  for i in $(seq 1 30000); do echo "pref koins $i"; echo "frames 1"; done
} > "$tmp/play.sim"
for t in $(seq 1 "$trials"); do
  "$sim" --prefs "$tmp/p.txt" "$tmp/play.sim" >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 3))$((RANDOM % 10))$((RANDOM % 10))"
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  out=$(printf 'dump\n' | "$sim" --prefs "$tmp/p.txt" 2>&1) || { echo "FAIL: trial $t: the next run failed: $out"; exit 1; }
  if ls "$tmp"/p.txt.bad-* >/dev/null 2>&1; then echo "FAIL: trial $t: the store was set aside as damaged"; exit 1; fi
done
echo "sim_kill: $trials kills, the store always read back"
