#!/usr/bin/env bash
# The web build played in Debian's Chromium on a phone-sized touch screen
# (tests/web). Builds the web game beside the native build if needed, then
# runs the test with playwright-core from build/node (which `make test`
# installs before any test starts).
set -euo pipefail
src=${FF_SRC:?}
bin=${FF_BIN:?}
build=$(dirname "$bin")
export FF_WEB_OUT=$build/web FF_WEB_TEST_OUT=$build/web-test FF_WEB_OBJ=$build/web-obj

. "$src/tests/scripts/lib/need.sh"
need web emcc emcmake node woff2_compress optipng
need browser chromium
export FF_NODE_MODULES=${FF_NODE_MODULES:-$build/node/node_modules}
[ -d "$FF_NODE_MODULES/playwright-core" ] ||
  { echo "FAIL: playwright-core is not installed; install with:"; echo "  tools/node_modules.sh $src/tests/web $build/node"; exit 1; }
FF_WEB_DEPS=0 "$src/tools/web/build.sh" >"$build/web-build.log" 2>&1 || { tail -40 "$build/web-build.log"; exit 1; }

# The test files run side by side: each opens a browser of its own with a
# fresh profile and serves the build on a port of its own, so they share
# nothing, and most of their time is spent waiting on the page.
# FF_WEB_TEST_JOBS sets how many run at once.
cd "$src/tests/web"
node --test --test-concurrency="${FF_WEB_TEST_JOBS:-3}" .
