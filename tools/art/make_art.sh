#!/usr/bin/env bash
# Renders the game's icons from the hand-written SVGs in tools/art/svg/ into
# content/art/*.png (128 x 128, for sharp drawing up to twice the canvas
# size; the logo 512 x 512, since the splash shows it 420 px wide) and writes content/art/art.json, the sprite names the scene uses.
# Needs Debian's rsvg-convert (apt-get install librsvg2-bin); the same
# rsvg-convert gives the same bytes on every run.
# White glyphs take the colour of the image that shows them; the coloured
# icons (coin, heart, bulb, the badges, trophy, logo) are drawn as they are.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v rsvg-convert >/dev/null || { echo "make_art.sh needs rsvg-convert: apt-get install librsvg2-bin" >&2; exit 1; }
src=tools/art/svg
out=content/art
mkdir -p "$out"
rm -f "$out"/*.png
names=()
for svg in "$src"/*.svg; do
  base=$(basename "$svg" .svg)
  px=128
  [ "$base" = logo ] && px=512
  rsvg-convert --width "$px" --height "$px" --format png --output "$out/$base.png" "$svg"
  names+=("$base")
done
# Sprite names are the file names with blanks for dashes ("tick badge").
{
  echo "{"
  for i in "${!names[@]}"; do
    sep=","
    [ "$i" -eq $((${#names[@]} - 1)) ] && sep=""
    echo "  \"${names[$i]//-/ }\": \"${names[$i]}.png\"$sep"
  done
  echo "}"
} > "$out/art.json"
echo "wrote ${#names[@]} icons to $out"
