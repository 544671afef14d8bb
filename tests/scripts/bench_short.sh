#!/usr/bin/env bash
# A short run of the benchmarks (`make bench` runs them long): every core
# benchmark must run to its end, and the table script must read its output
# and find every budgeted figure of the core measured, so that neither can
# break unseen between two long runs.
set -euo pipefail
bin=${FF_BIN:?}
src=${FF_SRC:?}
. "$src/tests/scripts/lib/need.sh"
[ -x "$bin/fourfaces_bench" ] || skip "$bin/fourfaces_bench was not built (Google Benchmark is missing: tools/deps.sh core)"
need core python3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
FF_BENCH_IMPORT_MB=32 FF_BENCH_IMPORT_FACES=200 "$bin/fourfaces_bench" --benchmark_min_time=0.001 --benchmark_format=json --benchmark_out="$out/core.json" \
  --benchmark_out_format=json >"$out/run.txt" 2>&1 || { tail -20 "$out/run.txt"; echo "FAIL: fourfaces_bench"; exit 1; }
python3 - "$out/core.json" <<'PY' || exit 1
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
bad = [b["name"] + ": " + b.get("error_message", "") for b in runs if b.get("error_occurred")]
if bad or not runs:
    print("FAIL: benchmarks that did not run:", "; ".join(bad) or "none ran")
    sys.exit(1)
PY
python3 "$src/tools/bench_table.py" "$out" --require BM_ >"$out/table.txt" 2>&1 ||
  { cat "$out/table.txt"; echo "FAIL: the table misses figures of the core benchmarks"; exit 1; }
echo "PASS: $(grep -c '^BM_\| ok$\| OVER$' "$out/table.txt") figures in the table"
