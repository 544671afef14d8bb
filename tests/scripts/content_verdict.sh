#!/usr/bin/env bash
# Damaged content stops the start of every native front end at once, with
# the same one line naming file, object and problem: the headless driver and
# the desktop game (SDL's dummy driver), from the splash and from the game
# scene alike, before a frame of play. None of it may crash or hang the
# start, a FIFO or a device in place of a file included.
set -u
sim=${FF_SIM:?}
desktop=${FF_BIN:?}/fourfaces
make=${FF_SRC:?}/tests/fixtures/damage/make.sh
fail=0
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

for c in $($make list all); do
  want=$($make "$c" "$tmp/$c") || { echo "FAIL $c: could not damage the copy"; fail=1; continue; }
  for first in --splash ""; do
    # Six seconds of play: a fault found only at the scene switch would show late.
    printf 'seconds 6\ndump\n' | timeout 30 "$sim" $first --content "$tmp/$c" >"$tmp/out" 2>"$tmp/err"; rc=$?
    if [ $rc -ne 3 ] || [ -s "$tmp/out" ]; then echo "FAIL $c: fourfaces-sim $first exit $rc, played: $(head -c 200 "$tmp/out")"; fail=1; fi
    if [ "$(wc -l <"$tmp/err")" -ne 1 ] || ! grep -qF "$want" "$tmp/err"; then
      echo "FAIL $c: fourfaces-sim $first said: $(cat "$tmp/err") (wanted one line with: $want)"; fail=1
    fi
  done
  simline=$(sed 's/^fourfaces-sim: //' "$tmp/err")
  [ -x "$desktop" ] || continue
  for first in --no-splash ""; do
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 \
      "$desktop" $first --content "$tmp/$c" --prefs "$tmp/prefs" --script <(echo 'seconds 6') >/dev/null 2>"$tmp/derr"
    rc=$?
    [ $rc -eq 3 ] || { echo "FAIL $c: fourfaces $first exit $rc: $(cat "$tmp/derr")"; fail=1; }
    line=$(grep '^fourfaces: ' "$tmp/derr" | sed 's/^fourfaces: //')
    [ "$line" = "$simline" ] || { echo "FAIL $c: fourfaces $first said '$line', fourfaces-sim '$simline'"; fail=1; }
  done
done
[ $fail -eq 0 ] && echo "content_verdict: ok"
exit $fail
