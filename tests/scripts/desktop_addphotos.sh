#!/usr/bin/env bash
# "Add photos" on the desktop's Your people, through real SDL events: the
# system's file chooser (zenity; a stand-in here that answers as zenity does)
# hands back a folder, which becomes a pack; closed without a choice, nothing
# happens; and with no chooser on the system a typed path does the same.
set -euo pipefail
. "$(dirname "$0")/lib/desktop.sh"
desktop_start
"$photos" 9 "$tmp/Class 4B" one 400 300 >/dev/null
mkdir -p "$tmp/chooser" "$tmp/nochooser"
# As zenity --file-selection: the chosen path on its output and 0, or 1 when
# closed without a choice.
cat > "$tmp/chooser/zenity" <<CHOOSER
#!/bin/sh
echo "\$@" > "$tmp/chooser-args"
[ -e "$tmp/cancel" ] && exit 1
printf '%s\n' "$tmp/Class 4B"
CHOOSER
chmod +x "$tmp/chooser/zenity"

play() {  # play NAME PATH EXTRA: Your people, Add photos, EXTRA, then a dump
  { people_open; printf 'press Yourpeople.Addphotos\nwait chooser\nframes 2\n%b\nframes 2\nwait build\nframes 5\ndump\n' "$3"; } \
    > "$tmp/$1.txt"
  local status=0
  PATH="$2" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$bin" --prefs "$tmp/$1.prefs" --shelf "$tmp/$1-shelf" --no-splash --seed 5 --window 360x640 \
    --script "$tmp/$1.txt" >"$tmp/$1.out" 2>"$tmp/$1.err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: fourfaces exited with $status on $1"
    cat "$tmp/$1.err"
    exit 1
  fi
}
row() {  # row NAME: the first row's count line in the run's dump
  python3 -c 'import json,sys
d=[json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")][-1]
print(d["objects"]["people row 1 count"].get("text","") if d["objects"]["people row 1"]["shown"] else "")' "$tmp/$1.out"
}
fail=0
play chosen "$tmp/chooser:$PATH" ""
if [ "$(row chosen)" != "9 faces" ]; then echo "FAIL: the chosen folder made no pack: '$(row chosen)'"; fail=1; fi
if ! grep -q -- "--file-selection" "$tmp/chooser-args"; then echo "FAIL: the chooser was not asked to choose files"; fail=1; fi

touch "$tmp/cancel"
play cancelled "$tmp/chooser:$PATH" ""
if [ -n "$(row cancelled)" ]; then echo "FAIL: a closed chooser made a pack: '$(row cancelled)'"; fail=1; fi

play typed "$tmp/nochooser" "type $tmp/Class 4B"
if [ "$(row typed)" != "9 faces" ]; then echo "FAIL: the typed path made no pack: '$(row typed)'"; fail=1; fi

if [ "$fail" -ne 0 ]; then
  for f in "$tmp"/*.err; do echo "--- $f:"; tail -5 "$f"; done
  exit 1
fi
echo "desktop: Add photos through the file chooser, closed without a choice, and by a typed path"
