#!/usr/bin/env bash
# `make play`: starts the desktop game (build/bin/fourfaces) in a window.
# `tools/play.sh --demo` plays the short headless demo instead, with no window.
# Any other arguments go to the game (fourfaces --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
if [ "${1:-}" = "--demo" ]; then
  echo "Playing a short demo with the headless driver (build/bin/fourfaces-sim):"
  exec "$bin/fourfaces-sim" --seed 7 tools/demo.sim
fi
if [ ! -x "$bin/fourfaces" ]; then
  echo "make play: the desktop game was not built; its SDL2 libraries are missing." >&2
  echo "Install them with tools/deps.sh sdl, then run make play again." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
  echo "make play: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "The game opens a window: run it from a desktop session. Without one," >&2
  echo "tools/play.sh --demo plays a headless demo (build/bin/fourfaces-sim)." >&2
  exit 1
fi
exec "$bin/fourfaces" "$@"
