#!/usr/bin/env bash
# Without a display the desktop game says so in one clear message and exits
# non-zero, naming only what an installed game has (the package carries no
# fourfaces-sim); --headless points to the headless runner of a source build.
set -euo pipefail
bin="${FF_BIN:-build/bin}/fourfaces"
. "$(dirname "$0")/lib/need.sh"
built "$bin"
fail=0
# SDL left to choose (it falls back to a windowless driver on its own), and
# told to use X11 with no X server.
for driver in "" x11; do
  status=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${driver:+SDL_VIDEODRIVER=$driver} SDL_AUDIODRIVER=dummy \
    timeout 20 "$bin" --no-splash --prefs "$(mktemp -u)" 2>&1) || status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
    echo "FAIL: with no display (driver '${driver}') fourfaces ran (exit $status)"; fail=1
  fi
  if ! grep -q "no display" <<<"$out" || ! grep -q "SDL_VIDEODRIVER=dummy" <<<"$out" || grep -q "fourfaces-sim" <<<"$out"; then
    echo "FAIL: the message does not say there is no display and what to do instead, or names a program the package lacks:"
    echo "$out"; fail=1
  fi
done
status=0
out=$("$bin" --headless 2>&1) || status=$?
if [ "$status" -eq 0 ] || ! grep -q "fourfaces-sim" <<<"$out"; then
  echo "FAIL: --headless (exit $status) should point to fourfaces-sim: $out"; fail=1
fi
exit $fail
