#!/usr/bin/env bash
# The web build played in Debian's Chromium on a phone-sized touch screen
# (tests/web). Builds the web game beside the native build if needed,
# installs playwright-core into tests/web/node_modules, then runs the test.
set -euo pipefail
src=${FF_SRC:?}
bin=${FF_BIN:?}
build=$(dirname "$bin")
export FF_WEB_OUT=$build/web FF_WEB_TEST_OUT=$build/web-test FF_WEB_OBJ=$build/web-obj

# Another test may hold the package manager's lock for a while.
for try in 1 2 3; do
  "$src/tools/deps.sh" web && break
  [ "$try" = 3 ] && exit 1
  sleep 30
done
FF_WEB_DEPS=0 "$src/tools/web/build.sh" >"$build/web-build.log" 2>&1 || { tail -40 "$build/web-build.log"; exit 1; }

cd "$src/tests/web"
if ! node -e "require.resolve('playwright-core')" 2>/dev/null; then
  npm ci --no-audit --no-fund --loglevel=error
fi
node --test --test-concurrency=1 .
