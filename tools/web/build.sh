#!/usr/bin/env bash
# Builds the web game into build/web: the page, its script, the wasm and the
# content, ready for any static server (tools/web/serve.mjs). Beside it,
# build/web-test holds the browser tests' variant: the same page with the
# test hooks (window.fourfaces) that the shipped page never carries.
# Environment: FF_WEB_OUT (default build/web), FF_WEB_TEST_OUT (default
# build/web-test), FF_WEB_OBJ (default build/web-obj, the emscripten build
# folder), FF_WEB_DEPS=0 to skip the package check.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FF_WEB_OUT:-$root/build/web}
testout=${FF_WEB_TEST_OUT:-$root/build/web-test}
obj=${FF_WEB_OBJ:-$root/build/web-obj}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

[ "${FF_WEB_DEPS:-1}" = 0 ] || "$root/tools/deps.sh" web
# Debian's emscripten runs its optimiser on Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mkdir -p "$obj"
if [ ! -f "$obj/CMakeCache.txt" ]; then
  emcmake cmake -S "$root/platform/web" -B "$obj" -DCMAKE_BUILD_TYPE=Release >"$obj/configure.log" 2>&1 ||
    { cat "$obj/configure.log" >&2; exit 1; }
fi
cmake --build "$obj" -j "$jobs"

web=$root/platform/web/js
# page DIR WASM_DIR SCRIPT...: one page in DIR, its script the parts given in
# the order they rely on each other; a part the build writes (js/draw.js,
# with the draw record's numbers) is taken from the build folder.
page() {
  local dir=$1 wasm=$2
  shift 2
  mkdir -p "$dir"
  rm -rf "$dir/content" "$dir/icons" "$dir/sw.js"
  cp "$wasm/game.js" "$wasm/game.wasm" "$dir/"
  cp "$root/platform/web/manifest.webmanifest" "$dir/"
  # The loading logo is written into the page itself (its SVG, a few hundred
  # bytes), so it is painted with the page's first paint and waits for no
  # request: it is what a phone shows first, and the largest paint.
  node -e '
    const fs = require("fs"), [page, svg, out] = process.argv.slice(1);
    // Plain text, not base64, so that the page compresses it well.
    const logo = "data:image/svg+xml," + fs.readFileSync(svg, "utf8").trim().replace(/\s*\n\s*/g, " ")
      .replace(/"/g, "\x27").replace(/%/g, "%25").replace(/#/g, "%23").replace(/</g, "%3C").replace(/>/g, "%3E");
    const html = fs.readFileSync(page, "utf8");
    if (!html.includes("src=\"content/art/logo.png\"")) throw new Error(page + ": no loading logo to write in");
    fs.writeFileSync(out, html.replace("src=\"content/art/logo.png\"", `src="${logo}"`));
  ' "$root/platform/web/index.html" "$root/tools/art/svg/logo.svg" "$dir/index.html"
  cp -r "$root/platform/web/icons" "$dir/icons"
  local parts=()
  for p in "$@"; do
    if [ -f "$obj/js/$p.js" ]; then parts+=("$obj/js/$p.js"); else parts+=("$web/$p.js"); fi
  done
  # Shipped without its comments and indentation (the same tokens).
  local joined
  joined=$(mktemp "$obj/fourfaces.XXXXXX")
  cat "${parts[@]}" >"$joined"
  node "$root/tools/web/strip_js.mjs" "$joined" "$dir/fourfaces.js" || { rm -f "$joined"; return 1; }
  rm -f "$joined"
  cp -r "$root/content" "$dir/content"
  # The browser takes the fonts as WOFF2, about half their TrueType size, and
  # they are fetched before the menu shows.
  for f in "$dir"/content/fonts/*.ttf; do
    woff2_compress "$f" >/dev/null && rm "$f"
  done
  # The scene's art, losslessly recompressed: a fifth smaller, the splash's
  # logo (fetched before the menu) above all.
  optipng -quiet -o2 -strip all "$dir"/content/art/*.png
  node "$root/tools/web/content_index.mjs" "$dir/content" "$dir/content/index.json"
  # Last: the worker lists every file above and takes its version from them.
  node "$root/tools/web/precache.mjs" "$root/platform/web/sw.js" "$dir"
}
page "$out" "$obj" system draw audio input loop offline packs packpictures boot
page "$testout" "$obj/test" system draw audio input loop offline packs packpictures testhook boot
echo "web build in $out (browser tests' variant in $testout)"
