#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default
# 60). Every target runs to its end whatever the others found; each is
# reported, and the run fails at the end if any of them crashed, hung or
# leaked. `make fuzz` runs it; the test suite runs a short smoke of it when
# clang is present, with FF_FUZZ_RUNS set: a fixed seed and a fixed number of
# runs per target, so that the smoke's verdict does not depend on the
# machine's speed.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# The fuzz build's folder: build-fuzz beside the source by default; the test
# suite's smoke puts it inside its own build tree.
out=${FF_FUZZ_BUILD:-build-fuzz}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed (apt-get install clang libclang-rt-dev); skipping"
  exit 0
fi
cmake -S tests/fuzz -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$out" -j "${JOBS:-$(nproc)}" >/dev/null || { echo "fuzz: the targets do not build"; exit 1; }
failed=()
for t in prefs scene manifest media archive study names photo; do
  work=$(mktemp -d)
  cp tests/fuzz/corpus/$t/* "$work/"
  if [ -n "${FF_FUZZ_RUNS:-}" ]; then
    budget="-seed=1 -runs=$FF_FUZZ_RUNS"
    [ "$t" = prefs ] && budget="-seed=1 -runs=$((FF_FUZZ_RUNS / 8))"  # each run writes and syncs a file
    what="seed 1, fixed runs"
  else
    budget="-max_total_time=$seconds"
    what="${seconds}s"
  fi
  # shellcheck disable=SC2086
  ASAN_OPTIONS=detect_leaks=1 "$out"/bin/fuzz_$t $budget -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 -artifact_prefix="$out"/$t- "$work" 2>"$out"/fuzz_$t.log
  rc=$?
  if [ $rc -eq 0 ]; then
    echo "fuzz_$t ($what): clean, $(grep -E '^#[0-9]+.*(DONE|pulse)' "$out"/fuzz_$t.log | tail -1 | awk '{print $1}' | tr -d '#') runs"
  else
    failed+=("$t")
    echo "fuzz_$t ($what): FAILED (exit $rc); the input is in $out/$t-*, the log in $out/fuzz_$t.log:"
    grep -E 'ERROR|SUMMARY|==[0-9]+==|Test unit written' "$out"/fuzz_$t.log | head -8 | sed 's/^/  /'
  fi
  rm -rf "$work"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${failed[*]} found a crash, hang or leak"
  exit 1
fi
echo "fuzz: no crash, hang or leak"
