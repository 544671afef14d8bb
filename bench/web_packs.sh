#!/usr/bin/env bash
# Packs made on the page, written as figures into the folder given ($1):
#   web_pack_build_25, web_pack_build_240  seconds from picking that many
#       made-up camera photos (1600 x 1200) to the pack being ready, at
#       360 x 800 with the CPU throttled 4x (tests/web/packbuild.mjs)
#   web_face_grid_2000  ms from tapping a pack of 2,000 faces to its first
#       page of faces drawn, the same phone and throttle (tests/web/facegrid.mjs)
# The code the builder adds to the page is in web_bundle (bench/web_budgets.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: bench/web_packs.sh FOLDER}" && cd "$1" && pwd)
web=${FF_WEB_TEST_OUT:-$root/build/web-test}
[ -f "$web/sw.js" ] || FF_WEB_DEPS=0 "$root/tools/web/build.sh" >"$out/web-build.log" 2>&1
[ -x "$root/build/bin/fourfaces-photos" ] || { echo "no build/bin/fourfaces-photos (make build)" >&2; exit 1; }

"$root/tools/node_modules.sh" "$root/tests/web" "$root/build/node"
export FF_NODE_MODULES=$root/build/node/node_modules
cd "$root/tests/web"
FF_BIN=$root/build/bin node packbuild.mjs 25 240 >"$out/web-packs.json"
node -e '
const fs = require("fs"), out = process.argv[1];
const t = JSON.parse(fs.readFileSync(`${out}/web-packs.json`, "utf8"));
for (const n of Object.keys(t)) fs.writeFileSync(`${out}/web_pack_build_${n}.figure`, `${t[n].toFixed(1)} s\n`);
' "$out"

FF_BIN=$root/build/bin node facegrid.mjs 2000 >"$out/web-grid.json"
node -e '
const fs = require("fs"), out = process.argv[1];
const t = JSON.parse(fs.readFileSync(`${out}/web-grid.json`, "utf8"));
fs.writeFileSync(`${out}/web_face_grid_${t.faces}.figure`, `${t.firstPaintMs} ms\n`);
' "$out"

cat "$out/web-packs.json" "$out/web-grid.json"
