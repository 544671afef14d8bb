#!/usr/bin/env bash
# Makes sure the Debian packages a make target needs are installed.
# Usage: tools/deps.sh GROUP...   (groups: core, pack, sdl, desktop, package, web, browser, sanitize, sounds)
#        tools/deps.sh --list GROUP...   prints the groups' packages and installs nothing
# Installs what is missing as root or through sudo; otherwise stops with the
# exact line to run.
set -euo pipefail

pkgs_pack="libpng-dev libjpeg-dev libicu-dev"
# perl (with its JSON module) makes the damaged content copies of the tests;
# python3 reads the benchmarks into their table (make bench, and its short run
# among the tests); dpkg-dev has dpkg-buildflags, whose hardening flags the
# build takes.
pkgs_core="cmake g++ make dpkg-dev perl python3 nlohmann-json3-dev libgtest-dev libbenchmark-dev zlib1g-dev $pkgs_pack"
pkgs_sdl="pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev"
# Playing the desktop game in a virtual X server (idle and quit figures), and
# the file chooser its "Add photos" opens.
pkgs_desktop="xvfb xdotool zenity"
# `make package`: the .deb, its dependencies from the shared libraries, and its checks.
# fonts-quicksand: the installed game draws with Debian's copy of its font.
pkgs_package="dpkg-dev fakeroot file lintian appstream desktop-file-utils fonts-quicksand"
# The web build and its browser test. Debian's npm is asked for only where no
# npm came with Node.js (NodeSource's nodejs bundles one and conflicts with it).
npm_pkg=$(command -v npm >/dev/null 2>&1 || echo npm)
pkgs_web="emscripten node-acorn woff2 optipng chromium nodejs $npm_pkg"
pkgs_browser="chromium nodejs $npm_pkg"
# The sanitizer build (AddressSanitizer and UBSan) and the fuzz targets:
# clang and its sanitizer and libFuzzer runtimes.
pkgs_sanitize="clang libclang-rt-dev"
# Regenerating the shipped sounds (tools/sounds): the MP3 encoder.
pkgs_sounds="lame python3"

list=0
if [ "${1:-}" = --list ]; then list=1; shift; fi
want=()
for group in "$@"; do
  var="pkgs_${group}"
  for p in ${!var}; do
    [[ " ${want[*]} " == *" $p "* ]] || want+=("$p")
  done
done

if [ "$list" = 1 ]; then echo "${want[*]}"; exit 0; fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "These packages are missing and I cannot install them without root. Run:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi
