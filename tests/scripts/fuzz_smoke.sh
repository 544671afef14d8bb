#!/usr/bin/env bash
# A short run of every fuzz target when clang is present.
set -euo pipefail
cd "${FF_SRC:?}"
if ! command -v clang++ >/dev/null; then echo "SKIP: no clang++"; exit 0; fi
tools/fuzz.sh "${FF_FUZZ_SECONDS:-5}"
