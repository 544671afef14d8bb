#!/usr/bin/env bash
# The reference table the memory model's test replays
# (tests/fixtures/fsrs_reference.txt) made again with ts-fsrs, the reference
# FSRS-6 scheduler, from tests/fsrs/reference.mjs: the committed table must
# be what the reference says today. `make test` installs ts-fsrs into
# build/fsrs-ref before any test starts.
set -euo pipefail
src=${FF_SRC:?}
bin=${FF_BIN:?}
build=$(dirname "$bin")
. "$src/tests/scripts/lib/need.sh"
need web node
mods=${FF_FSRS_MODULES:-$build/fsrs-ref/node_modules}
[ -d "$mods/ts-fsrs" ] ||
  { echo "FAIL: ts-fsrs is not installed; install with:"; echo "  tools/node_modules.sh $src/tests/fsrs $build/fsrs-ref"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
NODE_PATH=$mods node "$src/tests/fsrs/reference.mjs" >"$tmp/table.txt"
if ! diff -u "$src/tests/fixtures/fsrs_reference.txt" "$tmp/table.txt" >"$tmp/diff.txt"; then
  echo "FAIL: the reference table differs from what ts-fsrs makes now:"
  head -40 "$tmp/diff.txt"
  exit 1
fi
echo "fsrs reference: $(grep -c '^step ' "$tmp/table.txt") steps of $(grep -c '^seq ' "$tmp/table.txt") sequences as ts-fsrs makes them"
