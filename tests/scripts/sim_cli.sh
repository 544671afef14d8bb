#!/usr/bin/env bash
# fourfaces-sim as QA uses it: errors name their line and fail the run.
set -u
sim=${FF_SIM:?}
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

printf 'frames 1\nfly away\n' > "$tmp/bad.sim"
"$sim" "$tmp/bad.sim" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ $rc -ne 0 ] || fail "an unknown command exited 0"
grep -q "line 2: unknown command 'fly'" "$tmp/err" || fail "no line number: $(cat "$tmp/err")"

printf 'tap nobody here\n' | "$sim" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ $rc -ne 0 ] || fail "an unknown object exited 0"
grep -q "line 1: unknown object 'nobody here'" "$tmp/err" || fail "unknown object: $(cat "$tmp/err")"

printf 'call Nobody.Nothing\n' | "$sim" >"$tmp/out" 2>"$tmp/err" && fail "an unknown class exited 0"
grep -q "line 1: the scene has no Nobody" "$tmp/err" || fail "unknown class: $(cat "$tmp/err")"

# The store file: written by one run, read by the next.
printf 'pref koins 321\nframes 2\n' | "$sim" --prefs "$tmp/p.txt" >/dev/null || fail "pref run failed"
grep -q '^koins ' "$tmp/p.txt" || fail "store file lacks koins"
printf 'dump\n' | "$sim" --prefs "$tmp/p.txt" | grep -q '"store":{[^}]*"koins"' || fail "next run did not read the store"

# Broken content stops at start with one line naming the file.
mkdir -p "$tmp/content/scenes"
echo '{ "objects": [] }' > "$tmp/content/scenes/splash.json"
echo '{ "objects": [ {"name": "x", "controllers": [{"class": "Nope"}]} ] }' > "$tmp/content/scenes/game.json"
printf 'frames 1\n' | "$sim" --content "$tmp/content" --pack "$FF_SRC/content/pools" >/dev/null 2>"$tmp/err" && fail "bad content exited 0"
[ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "more than one line: $(cat "$tmp/err")"
grep -q "game.json: object 'x': unknown controller class \"Nope\"" "$tmp/err" || fail "content message: $(cat "$tmp/err")"
# A number that is not one stops the run before it starts: the option named,
# the usage, exit 2; never a prefix taken or a minus sign wrapped round.
while read -r option value; do
  "$sim" "$option" "$value" </dev/null >"$tmp/out" 2>"$tmp/err"; rc=$?
  [ $rc -eq 2 ] || fail "$option '$value' exited $rc, not 2: $(cat "$tmp/err")"
  grep -qF -- "bad value for $option: '$value'" "$tmp/err" || fail "$option '$value' does not say so: $(cat "$tmp/err")"
  grep -q "^usage: fourfaces-sim" "$tmp/err" || fail "$option '$value' gives no usage"
done <<'EOF'
--seed 12abc
--seed -1
--seed 99999999999999999999999
--ad-latency x
--ad-latency 3x
--ad-latency -5
--ad-latency 99999999999
--ad-autoclose soon
--ad-autoclose -1
--dt 0
--dt 1/60
--dt 1e-12
--dt 2
EOF
"$sim" --seed </dev/null >/dev/null 2>"$tmp/err" && fail "--seed without a value exited 0"
grep -q -- "--seed needs a value" "$tmp/err" || fail "a missing value is not named: $(cat "$tmp/err")"
printf 'frames 1\n' | "$sim" --seed 7 --ad-latency 0 --ad-autoclose 0.5 --dt 0.02 >/dev/null || fail "good values were refused"
# A wait no run could sit through is refused with its line, never reserved.
printf 'frames 4000000000\n' | "$sim" >/dev/null 2>"$tmp/err" && fail "frames 4000000000 exited 0"
grep -q "line 1: at most 10000000 frames a line, not 4000000000$" "$tmp/err" || fail "frames 4000000000: $(cat "$tmp/err")"
printf 'seconds 1e12\n' | "$sim" >/dev/null 2>"$tmp/err" && fail "seconds 1e12 exited 0"
grep -q "line 1: at most 10000000 frames a line, not 60000000000000 (1e12 s at 0.0166667 s a frame)" "$tmp/err" || fail "seconds 1e12: $(cat "$tmp/err")"
echo "sim_cli: ok"
