#!/usr/bin/env bash
# The layers, as the includes must follow them:
#   engine (platform/*)         no game code, no backend
#   game (board, progress, menus, feedback, ads)   no backend
#   backends (platform/sdl, platform/web, platform/headless)   no game code
#     and no other backend; only the test-only parts that read the board
#     (the web test hooks, monkey play, the wallet check) know the game.
set -u
src=${FF_SRC:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src"
fail=0
game='(board|progress|menus|feedback|ads)/'
backend='platform/(sdl|web|headless)/'

# check FILES... -- PATTERN WHY: fails on every include of PATTERN in FILES.
check() {
  local pattern=$1 why=$2
  shift 2
  local hits
  hits=$(grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$pattern" "$@" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "FAIL: $why:"
    echo "$hits"
    fail=1
  fi
}

engine=$(ls platform/engine/*.h platform/engine/*.cpp)
controllers=$(ls board/*.h board/*.cpp progress/*.h progress/*.cpp menus/*.h menus/*.cpp \
  feedback/*.h feedback/*.cpp ads/*.h ads/*.cpp)
check "$game" "the engine includes game code" $engine
check "$backend" "the engine includes a backend" $engine
check "$backend" "a controller includes a backend" $controllers

backends=$(ls platform/sdl/*.h platform/sdl/*.cpp platform/web/*.h platform/web/*.cpp \
  platform/headless/*.h platform/headless/*.cpp)
check "$game" "a backend includes game code" $backends
check 'platform/(web|headless)/' "the desktop backend includes another backend" platform/sdl/*.h platform/sdl/*.cpp
check 'platform/(sdl|headless)/' "the web backend includes another backend" platform/web/*.h platform/web/*.cpp
check 'platform/(sdl|web)/' "the headless backend includes another backend" platform/headless/*.h platform/headless/*.cpp

[ $fail -eq 0 ] && echo "layers: ok"
exit $fail
