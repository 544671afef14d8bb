#!/usr/bin/env bash
# A player's first level in the real desktop game: a real SDL window (the
# dummy video driver, so no screen is needed), real SDL input events pushed
# by --script, the mixer on SDL's dummy audio device. Choose "men" and the
# first tier, drag the four right names onto their photos, wait for the next
# board, quit; then the store must hold the advanced level record and coins.
# The test build (fourfaces-test) plays the answers; the game a player runs
# (fourfaces) does not know the command.
set -euo pipefail
. "$(dirname "$0")/lib/desktop.sh"
desktop_start

# `answer N` drags the option whose label is photo N's sprite name (the right
# answer) onto that photo; `press ACTION` taps the shown button bound to it.
cat > "$tmp/level.txt" <<EOF
frames 10
press show:m2
frames 10
press GameMenu.Sizedeclare(121)
frames 10
$(board_solved)
EOF

status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$bin" --prefs "$tmp/prefs.txt" --no-splash --seed 5 --window 360x640 \
  --script "$tmp/level.txt" --screenshot "$tmp/end.png" >"$tmp/out.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: fourfaces exited with $status"
  cat "$tmp/out.txt"
  exit 1
fi

fail=0
value() { awk -v k="$1" '$1 == k { print $2 }' "$tmp/prefs.txt"; }
m1=$(value m1)
koins=$(value koins)
if [ -z "$m1" ] || [ "$m1" -lt 2 ]; then
  echo "FAIL: level record m1 is '${m1}' after a finished board, expected 2 or more"
  fail=1
fi
if [ -z "$koins" ] || [ "$koins" -le 0 ]; then
  echo "FAIL: koins is '${koins}' after four right drops, expected more than 0"
  fail=1
fi
if ! head -c 8 "$tmp/end.png" 2>/dev/null | grep -q PNG; then
  echo "FAIL: no screenshot of the last frame"
  fail=1
fi
if [ "$fail" -ne 0 ]; then
  echo "--- store:"; cat "$tmp/prefs.txt" 2>/dev/null || true
  echo "--- output:"; cat "$tmp/out.txt"
  exit 1
fi
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${bin%-test}" --prefs "$tmp/prefs2.txt" --no-splash \
  --script "$tmp/level.txt" >"$tmp/out2.txt" 2>&1 || status=$?
if [ "$status" -ne 4 ] || ! grep -q "script line 8 (answer 1): unknown command 'answer'" "$tmp/out2.txt"; then
  echo "FAIL: the player's fourfaces played 'answer' (exit $status):"; cat "$tmp/out2.txt"
  exit 1
fi
echo "desktop level played: m1=$m1 koins=$koins"
