#!/usr/bin/env bash
# Renders the screenshots in docs/screenshots/ from the real desktop game:
# SDL's dummy video driver and software renderer, a 720 x 1280 window, each
# screen reached by a short script of real SDL input (platform/sdl/SdlScript.h)
# from a fresh store. Usage: tools/screenshots.sh [OUTDIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${FF_BIN:-build/bin}/fourfaces-test
out=${1:-docs/screenshots}
[ -x "$bin" ] || { echo "screenshots.sh: $bin is not built (make build; SDL2 libraries: tools/deps.sh sdl)" >&2; exit 1; }
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

to_board='frames 10
press show:m2
frames 10
press GameMenu.Sizedeclare(121)
frames 10
press Randomgenerate.Setno(1)
frames 40'

declare -A shots
shots[menu]='frames 40'
shots[board]="$to_board
answer 1
wrong 2
frames 4"
shots[hint]="$to_board
press Progressdata.Heartfill(3)
frames 10
answer 1
press Progressdata.Hintstart
frames 40"
shots[shop]='frames 10
press show:shop panel
frames 60'
shots[sparkles]="$to_board
call Progressdata.Lchange(5)
answer 1
answer 2
answer 3
answer 4
frames 40"
shots[finale]="$to_board
call Progressdata.Lchange(100)
answer 1
answer 2
answer 3
answer 4
seconds 6"

failed=0
for name in menu board hint shop sparkles finale; do
  printf '%s\n' "${shots[$name]}" > "$tmp/$name.txt"
  if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$bin" --prefs "$tmp/$name.prefs" --no-splash --seed 11 --window 720x1280 \
    --script "$tmp/$name.txt" --screenshot "$out/$name.png" >"$tmp/$name.log" 2>&1; then
    echo "wrote $out/$name.png"
  else
    echo "screenshots.sh: $name failed:" >&2
    grep -v "event received" "$tmp/$name.log" >&2 || true
    failed=1
  fi
done
exit $failed
