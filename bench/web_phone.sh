#!/usr/bin/env bash
# The web game on a phone, written as figures into the folder given ($1):
#   web_transfer_menu    bytes the server sends before the menu is usable, first visit
#   web_drag_p50/p95/max frame times while a finger drags a name (390 x 844, scale 3, CPU 4x slower),
#                        counted in whole vsync periods (16.8 ms is one period plus timestamp jitter)
#   web_drag_late        share of those frames that missed a vsync (took two periods or more)
#   web_board_change_max the slowest frame around a finished board and the next deal
#   web_board_change_late share of its frames that missed a vsync
#   web_menu_cpu         main-thread busy share of one core on the menu over 10 s (its offer glowing)
#   web_still_menu_cpu   the same with advertising off: no offer, nothing on screen moves
#   web_start_longest_step  the longest step of a cold start, same slow phone (3 starts)
#   web_start_longest_task  the longest task of the page until the splash shows, same
#   lighthouse_*         Lighthouse's mobile scores, the lowest of 3 runs; the
#                        slowest run's TBT and LCP; axe_violations from axe-core
#   web_pack_start_requests_12000, web_pack_start_kb_12000  requests for files of
#                        a ?pack= of 12,000 pictures before the menu (its manifest
#                        alone), and what they sent gzipped (25 pictures beside it
#                        in web-packstart.json; tests/web/fetchedpack.mjs)
# Uses the web build made by bench/web_budgets.sh (build/web-test); Lighthouse
# and axe-core come from npm into tools/web/audit/node_modules.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: bench/web_phone.sh FOLDER}" && cd "$1" && pwd)
# The browser tests' variant of the build: the figures need its test hook.
web=${FF_WEB_TEST_OUT:-$root/build/web-test}
[ -f "$web/sw.js" ] || FF_WEB_DEPS=0 "$root/tools/web/build.sh" >"$out/web-build.log" 2>&1

"$root/tools/node_modules.sh" "$root/tests/web" "$root/build/node"
export FF_NODE_MODULES=$root/build/node/node_modules
cd "$root/tests/web"
node transfer.mjs "$web" >"$out/web-transfer.json"
node frames.mjs "$web" >"$out/web-frames.json"
node startup.mjs "$web" 3 >"$out/web-startup.json"
node fetchedpack.mjs "$web" 25 12000 >"$out/web-packstart.json"
(cd "$root/tools/web/audit" && { [ -d node_modules/lighthouse ] || npm ci --no-audit --no-fund --loglevel=error; } &&
  node audit.mjs "$web" >"$out/web-audit.json") || echo "lighthouse/axe did not run" >&2

node -e '
const fs = require("fs"), out = process.argv[1];
const put = (name, value, unit) => fs.writeFileSync(`${out}/${name}.figure`, `${value} ${unit}\n`);
const t = JSON.parse(fs.readFileSync(`${out}/web-transfer.json`, "utf8"));
put("web_transfer_menu", t.kb, "KB");
const f = JSON.parse(fs.readFileSync(`${out}/web-frames.json`, "utf8"));
const inVsyncs = (s, q) => +(s.vsyncs[q] * s.vsyncMs).toFixed(1);
put("web_drag_p50", inVsyncs(f.drag, "p50"), "ms"); put("web_drag_p95", inVsyncs(f.drag, "p95"), "ms");
put("web_drag_max", inVsyncs(f.drag, "max"), "ms"); put("web_drag_late", f.drag.latePercent, "%");
put("web_board_change_max", f.boardChange.max, "ms"); put("web_board_change_late", f.boardChange.latePercent, "%");
put("web_menu_cpu", f.menu.corePercent, "%"); put("web_still_menu_cpu", f.stillMenu.corePercent, "%");
const s = JSON.parse(fs.readFileSync(`${out}/web-startup.json`, "utf8"));
put("web_start_longest_step", s.longestStep, "ms"); put("web_start_longest_task", s.longestTask, "ms");
for (const c of JSON.parse(fs.readFileSync(`${out}/web-packstart.json`, "utf8")).filter((c) => c.pictures === 12000)) {
  put("web_pack_start_requests_12000", c.packRequests, "count"); put("web_pack_start_kb_12000", Math.round(c.packBytes / 1024), "KB");
}
try {
  const a = JSON.parse(fs.readFileSync(`${out}/web-audit.json`, "utf8"));
  put("lighthouse_performance", a.performance, "score"); put("lighthouse_accessibility", a.accessibility, "score");
  put("lighthouse_best_practices", a.bestPractices, "score"); put("axe_violations", a.axeViolations.length, "count");
  put("lighthouse_tbt", a.tbtMs, "ms"); put("lighthouse_lcp", a.lcpMs, "ms");
} catch (e) { /* reported above */ }
' "$out"
cat "$out/web-transfer.json" "$out/web-frames.json" "$out/web-startup.json" "$out/web-packstart.json" "$out/web-audit.json" 2>/dev/null
