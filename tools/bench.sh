#!/usr/bin/env bash
# `make bench`: runs every benchmark and ends with one table of figures beside
# their budgets. A part that fails is named, its figures show as not
# measured, and the run ends non-zero once the table is printed.
set -uo pipefail
cd "$(dirname "$0")/.."
out=build/bench
mkdir -p "$out"
failed=()
build/bin/fourfaces_bench --benchmark_format=json --benchmark_out="$out/core.json" \
  --benchmark_out_format=json --benchmark_min_time=0.2 >/dev/null || failed+=(fourfaces_bench)
for script in bench/*.sh; do
  [ -f "$script" ] || continue
  echo "== $script"
  bash "$script" "$out" || { echo "bench: $script failed" >&2; failed+=("$script"); }
done
# After bench/packs.sh: the desktop's boards play its pack of 240 photos.
for extra in build/bin/fourfaces_desktop_bench; do
  if [ -x "$extra" ]; then
    "$extra" --benchmark_format=json --benchmark_out="$out/desktop.json" >/dev/null || failed+=("$(basename "$extra")")
  fi
done
python3 tools/bench_table.py "$out" --require ""
table=$?
[ ${#failed[@]} -eq 0 ] || { echo "bench: failed: ${failed[*]}" >&2; exit 1; }
exit "$table"
