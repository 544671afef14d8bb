#!/usr/bin/env bash
# Renders the desktop menu icons (hicolor sizes) from platform/web/icon.svg,
# the same art as the web app's. The PNGs are kept in the repository, so a
# build or `make package` needs no SVG renderer; run this after changing the
# art (needs rsvg-convert: apt-get install librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
svg=$root/platform/web/icon.svg
out=$root/tools/package/icons
mkdir -p "$out"
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$out/$size.png"
done
echo "icons written to $out"
