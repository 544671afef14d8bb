#!/usr/bin/env bash
# Builds the web game into build/web: the page, its script, the wasm and the
# content, ready for any static server (tools/web/serve.mjs).
# Environment: FF_WEB_OUT (default build/web), FF_WEB_OBJ (default
# build/web-obj, the emscripten build folder), FF_WEB_DEPS=0 to skip the
# package check.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FF_WEB_OUT:-$root/build/web}
obj=${FF_WEB_OBJ:-$root/build/web-obj}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

[ "${FF_WEB_DEPS:-1}" = 0 ] || "$root/tools/deps.sh" web
# Debian's emscripten runs its optimiser on Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -f "$obj/CMakeCache.txt" ]; then
  emcmake cmake -S "$root/platform/web" -B "$obj" -DCMAKE_BUILD_TYPE=Release >"$obj.configure.log" 2>&1 ||
    { cat "$obj.configure.log" >&2; exit 1; }
fi
cmake --build "$obj" -j "$jobs"

mkdir -p "$out"
rm -rf "$out/content" "$out/icons" "$out/sw.js"
cp "$obj/game.js" "$obj/game.wasm" "$out/"
cp "$root/platform/web/index.html" "$root/platform/web/manifest.webmanifest" "$out/"
cp -r "$root/platform/web/icons" "$out/icons"
# One script for the page, in the order its parts rely on each other.
web=$root/platform/web/js
cat "$web/system.js" "$web/draw.js" "$web/audio.js" "$web/input.js" "$web/offline.js" "$web/testhook.js" "$web/boot.js" \
  >"$out/fourfaces.js"
cp -r "$root/content" "$out/content"
node "$root/tools/web/content_index.mjs" "$out/content" "$out/content/index.json"
# Last: the worker lists every file above and takes its version from them.
node "$root/tools/web/precache.mjs" "$root/platform/web/sw.js" "$out"
echo "web build in $out"
