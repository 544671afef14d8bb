#!/usr/bin/env bash
# `make bench`: runs every benchmark and ends with one table of figures beside
# their budgets.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/bench
mkdir -p "$out"
build/bin/fourfaces_bench --benchmark_format=json --benchmark_out="$out/core.json" \
  --benchmark_out_format=json --benchmark_min_time=0.2 >/dev/null
for extra in build/bin/fourfaces_desktop_bench; do
  if [ -x "$extra" ]; then "$extra" --benchmark_format=json --benchmark_out="$out/desktop.json" >/dev/null || true; fi
done
for script in bench/*.sh; do
  [ -f "$script" ] && bash "$script" "$out" || true
done
python3 tools/bench_table.py "$out"
