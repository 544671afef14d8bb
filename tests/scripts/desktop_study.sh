#!/usr/bin/env bash
# Recall in the real desktop game, from the keyboard: a pack of 6 generated
# photos dropped on the window, its study screen, then names typed through
# SDL's text input (a slip, a wrong name) and Esc for "I don't know"; the
# right name shows after each, and the study screen counts them after; two
# days on, the main menu says how many faces of the pack are due.
set -euo pipefail
. "$(dirname "$0")/lib/desktop.sh"
desktop_start
"$photos" 6 "$tmp/Class 4B" one 800 600 >/dev/null
shots=${FF_SHOTS:-$tmp}

# Every face is "Pupil 0000N": "Pupil 0000" is one letter short of each,
# a slip whichever face comes.
cat > "$tmp/study.txt" <<SCRIPT
$(people_drop "$tmp/Class 4B")
press Yourpeople.Openrow(1)
frames 5
press hide:people pack
frames 5
press Yourpeople.Study
frames 10
dump
press Studyscreen.Recall
frames 5
shot $shots/desktop-study-recall.png
type Pupil 0000
frames 5
dump
press Studyscreen.Next
frames 5
type Nobody Here
frames 5
dump
press Studyscreen.Next
frames 5
key back
frames 5
dump
press Studyscreen.Done
frames 5
shot $shots/desktop-study-progress.png
dump
days 2
press Studyscreen.Close
frames 5
shot $shots/desktop-study-menu.png
dump
SCRIPT

status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$bin" --prefs "$tmp/prefs.txt" --shelf "$tmp/shelf" --no-splash --seed 5 --window 360x640 \
  --script "$tmp/study.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: fourfaces exited with $status"
  cat "$tmp/err.txt"
  exit 1
fi

python3 - "$tmp" "$shots" <<'PY'
import json, os, sys
tmp, shots = sys.argv[1], sys.argv[2]
dumps = [json.loads(l) for l in open(os.path.join(tmp, "out.txt")) if l.startswith("{")]
if len(dumps) != 6:
    print("FAIL: %d dumps, expected 6" % len(dumps))
    sys.exit(1)
fail = []
def text(d, name):
    return d["objects"][name].get("text", "")
def shown(d, name):
    return d["objects"][name]["shown"]
screen, slip, wrong, dunno, after, menu = dumps
if not shown(screen, "study") or text(screen, "study learned") != "Learned 0 of 6":
    fail.append("the study screen did not open on the new pack: %r" % text(screen, "study learned"))
for d, said, what in ((slip, "Nearly: ", "a slip"), (wrong, "It is ", "a wrong name"), (dunno, "It is ", "Esc")):
    face = d["objects"]["study card face"].get("sprite") or ""
    if not face.startswith("Pupil "):
        fail.append("%s: no face shown (%r)" % (what, face))
    if text(d, "study card result") != said + face:
        fail.append("%s: the card says %r, not %r" % (what, text(d, "study card result"), said + face))
    if not shown(d, "study card next"):
        fail.append("%s: no way on to the next face" % what)
if not shown(after, "study") or text(after, "study missed title") != "Most missed":
    fail.append("the study screen does not show the faces missed: %r" % text(after, "study missed title"))
# Two days on, the faces reviewed are due: the main menu says so. (A face
# missed comes back within three: the three questions may be two faces.)
faces = {text(d, "study card result").split(": ", 1)[-1].replace("It is ", "") for d in (slip, wrong, dunno)}
want = "Class 4B: %d faces to review" % len(faces)
if not shown(menu, "m1") or text(menu, "m1 study due") != want:
    fail.append("the main menu says %r, not %r" % (text(menu, "m1 study due"), want))
study = [f for f in os.listdir(os.path.join(tmp, "shelf")) if os.path.exists(os.path.join(tmp, "shelf", f, "study.txt"))]
if len(study) != 1:
    fail.append("no study file on the shelf: %r" % os.listdir(os.path.join(tmp, "shelf")))
else:
    lines = open(os.path.join(tmp, "shelf", study[0], "study.txt")).read().splitlines()
    reviews = [l.split(" ", 4) for l in lines if l.startswith("log ")]
    if [(r[2], r[3]) for r in reviews] != [("2", "r"), ("1", "r"), ("1", "r")]:
        fail.append("the log does not hold Hard, Again, Again, typed: %r" % reviews)
for shot in ("desktop-study-recall.png", "desktop-study-progress.png", "desktop-study-menu.png"):
    with open(os.path.join(shots, shot), "rb") as f:
        if f.read(8)[1:4] != b"PNG":
            fail.append("no screenshot " + shot)
for f in fail:
    print("FAIL:", f)
sys.exit(1 if fail else 0)
PY
echo "desktop study: ok"
