#!/usr/bin/env bash
# `make stress`: monkey play of seeds 1 to 3000, up to 20,000 frames each,
# over every category and tier, then 1000 kills during play of the driver and
# the desktop game while they change and save their store.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${FF_STRESS_SEEDS:-3000}
kills=${FF_STRESS_KILLS:-1000}
build/bin/fourfaces-monkey --first-seed 1 --seeds "$seeds" --per-seed 20000
FF_SIM=build/bin/fourfaces-sim FF_BIN=build/bin FF_KILL_TRIALS="$kills" bash tests/scripts/sim_kill.sh
