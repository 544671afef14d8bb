#!/usr/bin/env bash
# The player's own pack in the real desktop game, through real SDL events:
# a folder of 25 generated photos dropped on the window (SDL's drop events)
# becomes a pack on the shelf, which is renamed (SDL text input), played for
# a whole board, shared as one file into the download folder and deleted;
# the shared file dropped on a fresh shelf (another machine) brings the pack
# back. A folder of too few photos is told so before any is read; a folder
# with problems shows them and keeps nothing.
set -euo pipefail
. "$(dirname "$0")/lib/desktop.sh"
desktop_start
"$photos" 25 "$tmp/Class 4B" one 800 600 >/dev/null
mkdir "$tmp/few" "$tmp/bad"
cp "$tmp/Class 4B/Pupil 0000"[0-2].jpg "$tmp/few/"
cp "$tmp/Class 4B/Pupil 0000"[0-5].jpg "$tmp/bad/"
echo "not a photo" > "$tmp/bad/Notes.jpg"

cat > "$tmp/people.txt" <<SCRIPT
$(people_drop "$tmp/few")
dump
key back
frames 5
$(people_drop "$tmp/bad")
dump
key back
frames 5
$(drop_built "$tmp/Class 4B")
shot $tmp/built.png
press Yourpeople.Openrow(1)
frames 5
press hide:people pack
frames 5
press Yourpeople.Rename
frames 5
type Robins
frames 5
dump
press Yourpeople.Share
frames 5
press Yourpeople.Play
frames 10
press GameMenu.Sizedeclare(240)
frames 10
$(board_solved)
shot $tmp/board.png
dump
press show:pause panel
frames 5
press Randomgenerate.Backoff
frames 10
key back
frames 5
press Yourpeople.Open
frames 5
press Yourpeople.Openrow(1)
frames 5
press hide:people pack
frames 5
press Yourpeople.Remove
frames 5
press Yourpeople.Confirmyes
frames 10
dump
SCRIPT

mkdir "$tmp/dl"
status=0
XDG_DOWNLOAD_DIR="$tmp/dl" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$bin" --prefs "$tmp/prefs.txt" --shelf "$tmp/shelf" --no-splash --seed 5 --window 360x640 \
  --script "$tmp/people.txt" >"$tmp/out.txt" 2>"$tmp/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: fourfaces exited with $status"
  cat "$tmp/err.txt"
  exit 1
fi

python3 - "$tmp" <<'PY'
import json, os, sys
tmp = sys.argv[1]
dumps = [json.loads(l) for l in open(os.path.join(tmp, "out.txt")) if l.startswith("{")]
if len(dumps) != 5:
    print("FAIL: %d dumps, expected 5" % len(dumps))
    sys.exit(1)
fail = []
def text(d, name):
    return d["objects"][name].get("text", "")
def shown(d, name):
    return d["objects"][name]["shown"]
few, bad, renamed, board, gone = dumps
told = "3 photos chosen; a pack needs at least 6 people. Add photos to choose 3 more"
if text(few, "people status") != told or shown(few, "people problems"):
    fail.append("the folder of 3 photos was not counted first: %r" % text(few, "people status"))
if not shown(bad, "people problems") or text(bad, "people status") != "Nothing was kept":
    fail.append("the bad folder did not show its problems: %r" % text(bad, "people status"))
lines = [text(bad, "people problem %d" % k) for k in range(1, 6)]
if not any(l.startswith("Notes.jpg: ") for l in lines):
    fail.append("the problem with Notes.jpg is not listed: %r" % lines)
if text(renamed, "people row 1 title") != "Robins" or text(renamed, "people row 1 count") != "25 faces":
    fail.append("the built pack is not listed as Robins, 25 faces: %r %r"
                % (text(renamed, "people row 1 title"), text(renamed, "people row 1 count")))
names = [board["objects"]["photo %d" % q].get("sprite") or "" for q in range(1, 5)]
if not all(n.startswith("Pupil ") for n in names):
    fail.append("the board does not show the pack's photos: %r" % names)
if text(board, "pack title") != "Robins":
    fail.append("the category menu names %r, not the pack" % text(board, "pack title"))
if shown(gone, "people row 1"):
    fail.append("the deleted pack is still listed")
left = os.listdir(os.path.join(tmp, "shelf"))
if left:
    fail.append("the shelf still holds %r" % left)
for shot in ("built.png", "board.png"):
    with open(os.path.join(tmp, shot), "rb") as f:
        if f.read(8)[1:4] != b"PNG":
            fail.append("no screenshot " + shot)
for f in fail:
    print("FAIL:", f)
sys.exit(1 if fail else 0)
PY
koins=$(awk '$1 == "koins" { print $2 }' "$tmp/prefs.txt")
if [ -z "$koins" ] || [ "$koins" -le 0 ]; then
  echo "FAIL: koins is '${koins}' after a board of the pack was finished"
  exit 1
fi

# The shared file, on another machine's empty shelf.
zips=("$tmp"/dl/*.zip)
if [ ${#zips[@]} -ne 1 ] || [ "$(head -c 4 "${zips[0]}" | od -An -c | tr -d ' ')" != 'PK003004' ]; then
  echo "FAIL: Share left no one zip in the download folder: $(ls -l "$tmp/dl")"
  exit 1
fi
cat > "$tmp/import.txt" <<SCRIPT
$(people_drop "${zips[0]}")
frames 5
dump
SCRIPT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$bin" --prefs "$tmp/prefs2.txt" --shelf "$tmp/shelf2" --no-splash --window 360x640 \
  --script "$tmp/import.txt" >"$tmp/out2.txt" 2>"$tmp/err2.txt" || { echo "FAIL: the import run failed"; cat "$tmp/err2.txt"; exit 1; }
python3 - "$tmp/out2.txt" <<'PY'
import json, sys
d = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")][-1]["objects"]
got = (d["people row 1 title"].get("text"), d["people row 1 count"].get("text"))
if got != ("Robins", "25 faces"):
    print("FAIL: the shared pack came in as %r (status %r)" % (got, d["people status"].get("text")))
    sys.exit(1)
PY
# Photos as a phone names them (IMG_0001.jpg ..., portraits), dropped as a
# folder: each face is named through the typed line, and the pack plays
# with those names. The first face is framed by the wheel over its photo
# (the line stays open), the second by + and an arrow key once Esc has left
# the line.
"$photos" 8 "$tmp/Staff" camera 1200 1600 >/dev/null
names=("Ada Brook" "Ben Carter" "Cleo Dunn" "Dev Patel" "Eve Fox" "Finn Gray" "Gia Hart" "Hugo Ives")
{
  people_drop "$tmp/Staff"
  echo "shot $tmp/naming.png"
  echo "dump"
  for n in "${names[@]}"; do
    if [ "$n" = "Ada Brook" ]; then printf 'wheel naming photo 2\nframes 3\n'; fi
    if [ "$n" = "Ben Carter" ]; then
      printf 'key back\nframes 3\nkey plus\nframes 3\nkey left\nframes 3\npress Yourpeople.Nametype\nframes 3\n'
    fi
    echo "type $n"
    echo "frames 3"
  done
  echo "dump"
  echo "press Yourpeople.Play"
  echo "frames 10"
  echo "press GameMenu.Sizedeclare(240)"
  echo "frames 10"
  echo "press Randomgenerate.Setno(1)"
  echo "frames 30"
  echo "dump"
} > "$tmp/naming.txt"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$bin" --prefs "$tmp/prefs3.txt" --shelf "$tmp/shelf3" --no-splash --window 360x640 \
  --script "$tmp/naming.txt" >"$tmp/out3.txt" 2>"$tmp/err3.txt" || { echo "FAIL: the naming run failed"; cat "$tmp/err3.txt"; exit 1; }
# FF_SHOTS: a folder to keep the screenshot of the naming in.
if [ -n "${FF_SHOTS:-}" ]; then cp "$tmp/naming.png" "$FF_SHOTS/desktop-naming.png"; fi
python3 - "$tmp/out3.txt" "$tmp/shelf3" <<'PY'
import json, os, sys
dumps = [json.loads(l)["objects"] for l in open(sys.argv[1]) if l.startswith("{")]
fail = []
if len(dumps) != 3:
    print("FAIL: %d dumps of the naming run, expected 3" % len(dumps))
    sys.exit(1)
asked, named, board = dumps
if not asked["people naming"]["shown"] or asked["naming count"].get("text") != "Face 1 of 8":
    fail.append("the naming did not open at the first face: %r" % asked["naming count"].get("text"))
if named["people naming"]["shown"] or "every face has its name" not in named["people status"].get("text", ""):
    fail.append("the naming did not end with every face named: %r" % named["people status"].get("text"))
typed = {"Ada Brook", "Ben Carter", "Cleo Dunn", "Dev Patel", "Eve Fox", "Finn Gray", "Gia Hart", "Hugo Ives"}
shown = [board["photo %d" % q].get("sprite") or "" for q in range(1, 5)]
if not all(n in typed for n in shown):
    fail.append("the board does not show the typed names: %r" % shown)
manifest = json.load(open(os.path.join(sys.argv[2], "staff", "manifest.json")))
if {e["name"] for e in manifest["everyone"]} != typed:
    fail.append("the pack's names are %r" % [e["name"] for e in manifest["everyone"]])
# The frames kept, in the 1200 x 1600 photos' pixels: two notches of the
# wheel over the photo's middle make the widest frame 1.5625 times closer
# about it; + makes it 1.25 times closer about its own middle, and the left
# arrow moves it a tenth of its width to the left.
faces = {e["name"]: e for e in manifest["everyone"]}
for name, width, left in (("Ada Brook", 768, 216), ("Ben Carter", 960, 24)):
    x, y, w, h = faces[name].get("frame", [0, 0, 0, 0])
    if abs(w - width) > 2 or abs(x - left) > 2 or not faces[name]["image"].endswith("-f2.jpg"):
        fail.append("%s was not framed as asked: %r" % (name, faces[name]))
for f in fail:
    print("FAIL:", f)
sys.exit(1 if fail else 0)
PY
echo "desktop people: ok"
