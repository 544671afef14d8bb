#!/usr/bin/env bash
# `make play`: starts the game. Until the desktop build exists it plays a
# short demo through the headless driver and prints what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
if [ -x "$bin/fourfaces" ]; then
  exec "$bin/fourfaces" "$@"
fi
echo "Playing a short demo with the headless driver (build/bin/fourfaces-sim):"
exec "$bin/fourfaces-sim" --seed 7 tools/demo.sim
