# Sourced by the script tests. `make test` installs every package the tests
# use before the first test starts; a test never installs anything itself.
# need GROUP COMMAND...: when a command is missing, the test fails with the
# exact line that installs its package group.
need() {
  local group=$1 missing=() c
  shift
  for c in "$@"; do command -v "$c" >/dev/null 2>&1 || missing+=("$c"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "FAIL: ${missing[*]} not installed; install with:"
  echo "  sudo apt-get install -y $("${FF_SRC:-.}/tools/deps.sh" --list "$group")"
  exit 1
}
# skip REASON: reports the test as skipped to ctest (SKIP_RETURN_CODE 77).
skip() {
  echo "SKIP: $*"
  exit 77
}
# built PROGRAM: skips the test when the desktop program was not built (its
# SDL2 libraries were missing when the build was configured).
built() {
  [ -x "$1" ] || skip "$1 was not built (its SDL2 libraries are missing: tools/deps.sh sdl)"
}
