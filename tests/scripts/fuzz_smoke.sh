#!/usr/bin/env bash
# A short run of every fuzz target when clang is present.
set -euo pipefail
cd "${FF_SRC:?}"
if ! command -v clang++ >/dev/null; then echo "SKIP: no clang++ (the fuzz targets need clang)"; exit 77; fi
FF_FUZZ_BUILD="$(dirname "${FF_BIN:?}")/fuzz" FF_FUZZ_RUNS=${FF_FUZZ_RUNS:-8000} tools/fuzz.sh
