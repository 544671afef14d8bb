#!/usr/bin/env bash
# The web build's budgets, written as figures into the folder given ($1):
#   web_bundle       wasm + js gzipped (budget 400 KB)
#   web_first_frame  first interactive frame after navigation on localhost,
#                    less the splash's 4 s wait (budget 1000 ms)
#   web_drag_frame   the slowest frame while a finger drags in the browser
#                    test (budget 16.7 ms)
# Builds the web game if needed; the last two come from one run of the
# browser test in Debian's Chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: bench/web_budgets.sh FOLDER}" && cd "$1" && pwd)
export FF_WEB_OUT=${FF_WEB_OUT:-$root/build/web} FF_WEB_TEST_OUT=${FF_WEB_TEST_OUT:-$root/build/web-test}
export FF_WEB_OBJ=${FF_WEB_OBJ:-$root/build/web-obj}

"$root/tools/deps.sh" web
FF_WEB_DEPS=0 "$root/tools/web/build.sh" >"$out/web-build.log" 2>&1 || { tail -20 "$out/web-build.log" >&2; exit 1; }

bytes=0
for f in game.wasm game.js fourfaces.js; do
  n=$(gzip -9 -c "$FF_WEB_OUT/$f" | wc -c)
  echo "$f: $(stat -c %s "$FF_WEB_OUT/$f") bytes, $n gzipped"
  bytes=$((bytes + n))
done
awk -v b="$bytes" 'BEGIN { printf "%.1f KB\n", b / 1000 }' >"$out/web_bundle.figure"
echo "web bundle: $(cat "$out/web_bundle.figure") gzipped"

"$root/tools/node_modules.sh" "$root/tests/web" "$root/build/node"
export FF_NODE_MODULES=$root/build/node/node_modules
cd "$root/tests/web"
FF_WEB_FIGURES=$out node --test --test-name-pattern='whole game' game.test.mjs >"$out/web-test.log" 2>&1 ||
  { tail -30 "$out/web-test.log" >&2; exit 1; }
echo "first interactive frame: $(cat "$out/web_first_frame.figure") after navigation, less the splash"
echo "slowest frame while dragging: $(cat "$out/web_drag_frame.figure")"
