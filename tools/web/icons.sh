#!/usr/bin/env bash
# Renders the web app's icons from platform/web/icon.svg. The PNGs are kept in
# the repository, so a build needs no SVG renderer; run this after changing
# the art (needs rsvg-convert: apt-get install librsvg2-bin). The same SVG and
# renderer give the same bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
svg=$root/platform/web/icon.svg
out=$root/platform/web/icons
mkdir -p "$out"
for size in 180 192 512; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$out/icon-$size.png"
done
# The art already keeps its faces inside the safe circle of a maskable icon.
cp "$out/icon-512.png" "$out/icon-maskable-512.png"
echo "icons written to $out"
