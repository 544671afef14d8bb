#!/usr/bin/env bash
# `make stress`: a million frames of monkey play over many seeds, every
# category and tier, then 1000 kills during play of the driver and the
# desktop game while they change and save their store.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${FF_STRESS_FRAMES:-1000000}
kills=${FF_STRESS_KILLS:-1000}
build/bin/fourfaces-monkey --frames "$frames" --per-seed 20000
FF_SIM=build/bin/fourfaces-sim FF_BIN=build/bin FF_KILL_TRIALS="$kills" bash tests/scripts/sim_kill.sh
