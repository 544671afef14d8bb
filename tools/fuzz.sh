#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60).
# `make fuzz` runs it; the test suite runs a short smoke of it when clang is
# present, with FF_FUZZ_RUNS set: a fixed seed and a fixed number of runs per
# target, so that the smoke's verdict does not depend on the machine's speed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (apt-get install clang libclang-rt-dev); skipping"
  exit 0
fi
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc)" >/dev/null
for t in prefs scene manifest; do
  work=$(mktemp -d)
  cp tests/fuzz/corpus/$t/* "$work/"
  if [ -n "${FF_FUZZ_RUNS:-}" ]; then echo "fuzz_$t: seed 1, fixed runs"; else echo "fuzz_$t: ${seconds}s"; fi
  if [ -n "${FF_FUZZ_RUNS:-}" ]; then
    budget="-seed=1 -runs=$FF_FUZZ_RUNS"
    [ "$t" = prefs ] && budget="-seed=1 -runs=$((FF_FUZZ_RUNS / 8))"  # each run writes and syncs a file
  else
    budget="-max_total_time=$seconds"
  fi
  # shellcheck disable=SC2086
  ASAN_OPTIONS=detect_leaks=1 build-fuzz/bin/fuzz_$t $budget -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 -artifact_prefix=build-fuzz/ "$work" 2>build-fuzz/fuzz_$t.log || { tail -30 build-fuzz/fuzz_$t.log; rm -rf "$work"; exit 1; }
  grep -E '^#[0-9]+.*(DONE|pulse)' build-fuzz/fuzz_$t.log | tail -1 || true
  rm -rf "$work"
done
echo "fuzz: no crash, hang or leak"
