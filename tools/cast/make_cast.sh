#!/usr/bin/env bash
# Regenerates the sample cast (content/pools) from nothing: installs the pinned
# avatar packages, renders every portrait as a source photo, builds the pack
# from them with fourfaces-pack (build/bin, or $FF_PACK) and checks the result.
# Optional argument: another output folder (used to compare two runs byte for
# byte).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

missing=()
for tool_package in rsvg-convert:librsvg2-bin pngquant:pngquant optipng:optipng; do
  command -v "${tool_package%%:*}" >/dev/null || missing+=("${tool_package#*:}")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "make_cast: missing tools; run: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  apt-get install -y --no-install-recommends "${missing[@]}" \
    || { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
fi

cd "$here"
npm ci --no-audit --no-fund --loglevel=error
node generate.mjs "$@"
