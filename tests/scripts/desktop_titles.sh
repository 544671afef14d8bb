#!/usr/bin/env bash
# A second pack of a title the shelf has, in a script of more bytes than
# letters: the folder 北京第一中学三年二班学生 (8 photos) dropped twice on
# the headless game's shelf (fourfaces-sim --shelf) and on the desktop's
# window (SDL's drop events), and a zip of it (made by zip -9, so deflated)
# dropped twice more on the desktop, answered "Keep both": every one is kept,
# titled after the first with a number, and nothing half made is left.
set -euo pipefail
. "$(dirname "$0")/lib/desktop.sh"
need core python3
command -v zip >/dev/null || skip "no zip program"
desktop_start
sim="${FF_SIM:-$(dirname "$bin")/fourfaces-sim}"
title='北京第一中学三年二班学生'
"$photos" 8 "$tmp/$title" one 800 600 >/dev/null
"$(dirname "$bin")/fourfaces-pack" --quiet "$tmp/$title" "$tmp/pack"
(cd "$tmp/pack" && zip -9 -qr "$tmp/class.zip" .)

check() {  # OUT SHELF ROWS: the rows' titles and an untouched shelf
  python3 - "$@" "$title" <<'PY'
import json, os, sys
out, shelf, rows, title = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
d = [json.loads(l) for l in open(out) if l.startswith("{")][-1]["objects"]
want = [title] + ["%s %d" % (title, k) for k in range(2, rows + 1)]
got = [d["people row %d title" % k].get("text") for k in range(1, rows + 1)]
fail = []
if got != want:
    fail.append("the shelf lists %r, not %r (status %r)" % (got, want, d["people status"].get("text")))
left = sorted(n for n in os.listdir(shelf) if n.startswith("."))
if left:
    fail.append("left on the shelf: %r" % left)
if len([n for n in os.listdir(shelf) if not n.startswith(".")]) != rows:
    fail.append("the shelf holds %r" % os.listdir(shelf))
for f in fail:
    print("FAIL:", f)
sys.exit(1 if fail else 0)
PY
}

cat > "$tmp/sim.txt" <<SCRIPT
tap people btn
frames 2
drop "$tmp/$title"
wait build
frames 2
drop "$tmp/$title"
wait build
frames 2
dump
SCRIPT
"$sim" --shelf "$tmp/shelf1" <"$tmp/sim.txt" >"$tmp/out1.txt" 2>"$tmp/err1.txt" ||
  { echo "FAIL: fourfaces-sim exited with $?"; cat "$tmp/err1.txt"; exit 1; }
check "$tmp/out1.txt" "$tmp/shelf1" 2

cat > "$tmp/desktop.txt" <<SCRIPT
frames 5
press Yourpeople.Open
frames 5
drop "$tmp/$title"
wait build
frames 5
drop "$tmp/$title"
wait build
frames 5
drop "$tmp/class.zip"
wait build
frames 5
press Yourpeople.Confirmno
frames 5
drop "$tmp/class.zip"
wait build
frames 5
press Yourpeople.Confirmno
frames 5
dump
SCRIPT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$bin" --prefs "$tmp/prefs.txt" --shelf "$tmp/shelf2" --no-splash --window 360x640 \
  --script "$tmp/desktop.txt" >"$tmp/out2.txt" 2>"$tmp/err2.txt" ||
  { echo "FAIL: fourfaces exited with $?"; cat "$tmp/err2.txt"; exit 1; }
check "$tmp/out2.txt" "$tmp/shelf2" 4
echo "desktop titles: ok"
