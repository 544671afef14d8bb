#!/usr/bin/env bash
# A face framed again in the real desktop game, through real SDL events: a
# folder of portraits dropped on the window becomes a pack that keeps each
# photo; after a round of study, a tap on a face of the pack's grid opens its
# page, "Reframe the face" opens the framing on the kept photo, Esc leaves it
# as it was, and the wheel, a drag and an arrow key frame it anew; Done makes
# its picture again. The study file is the same byte for byte after.
set -euo pipefail
. "$(dirname "$0")/lib/desktop.sh"
desktop_start
"$photos" 6 "$tmp/Staff" one 1200 1600 >/dev/null
shots=${FF_SHOTS:-$tmp}
run() {  # run NAME: the game on the shared shelf with the script $tmp/NAME.txt
  local status=0
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$bin" --prefs "$tmp/prefs.txt" --shelf "$tmp/shelf" --no-splash --seed 5 --window 360x640 \
    --script "$tmp/$1.txt" >"$tmp/$1.out" 2>"$tmp/$1.err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: the $1 run exited with $status"
    cat "$tmp/$1.err"
    exit 1
  fi
}

cat > "$tmp/study.txt" <<SCRIPT
$(people_drop "$tmp/Staff")
press Yourpeople.Openrow(1)
frames 5
press hide:people pack
frames 5
press Yourpeople.Study
frames 10
press Studyscreen.Recall
frames 5
type Pupil 00000
frames 5
press Studyscreen.Next
frames 5
key back
frames 5
press Studyscreen.Done
frames 5
SCRIPT
run study
pack="$tmp/shelf/staff"
[ -f "$pack/study.txt" ] || { echo "FAIL: no study file after a round of study"; exit 1; }
cp "$pack/study.txt" "$tmp/study-before.txt"
cp "$pack/manifest.json" "$tmp/manifest-before.json"

cat > "$tmp/reframe.txt" <<SCRIPT
$(people_open)
press Yourpeople.Openrow(1)
frames 5
tap pack face 2
frames 5
dump
tap face page reframe
frames 5
dump
wheel naming photo 2
frames 3
key back
frames 5
dump
tap face page reframe
frames 5
wheel naming photo 2
frames 3
drag naming edge top naming zoom in
frames 3
key right
frames 3
shot $shots/desktop-reframe.png
tap reframe done
frames 10
dump
SCRIPT
run reframe

python3 - "$tmp" <<'PY'
import json, os, sys
tmp = sys.argv[1]
pack = os.path.join(tmp, "shelf", "staff")
dumps = [json.loads(l)["objects"] for l in open(os.path.join(tmp, "reframe.out")) if l.startswith("{")]
fail = []
if len(dumps) != 4:
    print("FAIL: %d dumps, expected 4" % len(dumps))
    sys.exit(1)
page, framing, cancelled, done = dumps
text = lambda d, n: d[n].get("text", "")
face = text(page, "face page name")
if not page["people face"]["shown"] or not page["face page reframe"]["shown"]:
    fail.append("the face page of %r does not offer a new frame" % face)
if not framing["people naming"]["shown"] or text(framing, "naming title") != "Frame the face" \
        or framing["naming name"]["shown"] or text(framing, "naming count") != face:
    fail.append("the framing did not open on %r alone" % face)
if cancelled["people naming"]["shown"] or not cancelled["people face"]["shown"]:
    fail.append("Esc did not leave the framing for the face page")
if done["people naming"]["shown"] or text(done, "face page status") != "The new frame is kept":
    fail.append("Done did not keep the new frame: %r" % text(done, "face page status"))
before = {e["name"]: e for e in json.load(open(os.path.join(tmp, "manifest-before.json")))["everyone"]}
after = {e["name"]: e for e in json.load(open(os.path.join(pack, "manifest.json")))["everyone"]}
was, now = before.get(face, {}), after.get(face, {})
# Two notches over the photo's middle: 1.5625 times closer than the widest
# frame (1200 wide in a 1200 x 1600 photo), then moved down by the drag
# and right by a tenth of its width.
x, y, w, h = now.get("frame", [0, 0, 0, 0])
if abs(w - 768) > 2 or y <= was.get("frame", [0, 0])[1] or x <= (1200 - 768) / 2:
    fail.append("%s was not framed as asked: %r (was %r)" % (face, now.get("frame"), was.get("frame")))
if now.get("image") == was.get("image") or os.path.exists(os.path.join(pack, was.get("image", "-"))):
    fail.append("the picture was not made again under a name of its own: %r" % now.get("image"))
if now.get("source") != was.get("source") or not os.path.isfile(os.path.join(pack, now.get("source", "-"))):
    fail.append("the kept photo changed or went: %r -> %r" % (was.get("source"), now.get("source")))
for name, e in after.items():
    if name != face and e != before.get(name):
        fail.append("%s changed: %r" % (name, e))
if open(os.path.join(tmp, "study-before.txt"), "rb").read() != open(os.path.join(pack, "study.txt"), "rb").read():
    fail.append("the study file changed")
for f in fail:
    print("FAIL:", f)
sys.exit(1 if fail else 0)
PY
echo "desktop reframe: ok"
