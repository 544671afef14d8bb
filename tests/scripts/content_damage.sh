#!/usr/bin/env bash
# Damaged content as a player's copy of the game might hold it: the headless
# driver and the desktop game each stop at start with one line naming the
# file, exit non-zero, and never crash or hang (a FIFO or a device included).
set -u
sim=${FF_SIM:?}
desktop="${FF_BIN:?}/fourfaces"
src=${FF_SRC:?}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail=0

# name | what to do to a fresh copy of content/ | the file the line names | part of the line
cases=(
  "number|sed -i '0,/\"pos\": \[/s//\"pos\": [1e400, /' scenes/game/board.json|scenes/game/board.json|does not fit"
  "fifo-facts|rm texts/facts.txt && mkfifo texts/facts.txt|texts/facts.txt|is not a regular file"
  "zero-sound|rm sounds/win1.mp3 && ln -s /dev/zero sounds/win1.mp3|sounds/win1.mp3|is not a regular file"
  "picture-bomb|printf '\211PNG\r\n\032\n\0\0\0\rIHDR\0\0\352\140\0\0\352\140\1\0\0\0\0' > art/star.png|art/star.png|60000x60000 pixels"
  "broken-font|head -c 30000 fonts/Quicksand-Regular.ttf > f && mv f fonts/Quicksand-Regular.ttf|fonts/Quicksand-Regular.ttf|font cut short"
  "broken-sound|echo 'not a sound' > sounds/error.mp3|sounds/error.mp3|is not a WAV"
  "latency|sed -i 's/\"latencyFrames\": 3/\"latencyFrames\": 1e18/' config/ads.json|config/ads.json|latencyFrames"
  "link-type|sed -i 's/\"store\": \"[^\"]*\"/\"store\": 5/' config/links.json|config/links.json|must be a text"
)

check() {  # label rc errfile file part
  local label=$1 rc=$2 err=$3 file=$4 part=$5
  if [ "$rc" -eq 0 ] || [ "$rc" -eq 124 ] || [ "$rc" -ge 128 ]; then
    echo "FAIL: $label: exit $rc (ran, hung or crashed)"; fail=1
  fi
  if [ "$(grep -c . "$err")" -ne 1 ] || ! grep -q "$file" "$err" || ! grep -q -- "$part" "$err"; then
    echo "FAIL: $label: not one line naming $file and '$part':"; sed 's/^/  /' "$err"; fail=1
  fi
}

for c in "${cases[@]}"; do
  IFS='|' read -r name damage file part <<<"$c"
  rm -rf "$tmp/content"
  cp -r "$src/content" "$tmp/content"
  (cd "$tmp/content" && eval "$damage") || { echo "FAIL: $name: could not damage the copy"; fail=1; continue; }
  printf 'frames 5\n' | timeout 30 "$sim" --content "$tmp/content" >/dev/null 2>"$tmp/err"
  check "$name (fourfaces-sim)" $? "$tmp/err" "$file" "$part"
  if [ -x "$desktop" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      timeout 30 "$desktop" --no-splash --content "$tmp/content" --prefs "$tmp/prefs.txt" >/dev/null 2>"$tmp/err"
    check "$name (fourfaces)" $? "$tmp/err" "$file" "$part"
  fi
done
[ $fail -eq 0 ] && echo "content_damage: ok"
exit $fail
