#!/usr/bin/env bash
# The Debian package's figures, written into the folder given ($1):
#   package_size         the .deb's size (budget 10 MB)
#   install_first_frame  from unpacking the package into an empty root to the
#                        game's first frame from there (budget 2000 ms)
# Runs the package check (tests/scripts/desktop_package.sh) on this build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: bench/desktop_package.sh FOLDER}" && cd "$1" && pwd)
FF_BIN=$root/build/bin FF_SRC=$root FF_PACKAGE_FIGURES=$out bash "$root/tests/scripts/desktop_package.sh" | tail -1
