# Sourced by the desktop script tests (desktop_*.sh): their start, and the
# script lines they share to bring photos to "Your people".
. "$(dirname "${BASH_SOURCE[0]}")/need.sh"

# desktop_start: the game and photo maker of the build ($bin, $photos), the
# game checked as built, and a temporary folder ($tmp) removed at exit unless
# FF_KEEP is set.
desktop_start() {
  bin="${FF_BIN:-build/bin}/fourfaces-test"
  photos="${FF_BIN:-build/bin}/fourfaces-photos"
  built "$bin"
  tmp=$(mktemp -d)
  trap '[ -n "${FF_KEEP:-}" ] || rm -rf "$tmp"' EXIT
}
# people_open: from the main menu to the Your people screen.
people_open() {
  printf 'frames 5\npress Yourpeople.Open\nframes 5\n'
}
# drop_built PATH: a folder of photos (or a shared pack) dropped on the
# window, and the frames until its pack is built or read.
drop_built() {
  printf 'drop "%s"\nwait build\nframes 5\n' "$1"
}
# board_solved: the first tier of the category chosen, the four right names
# dragged onto their photos, and the wait for the next board.
board_solved() {
  printf 'press Randomgenerate.Setno(1)\nframes 30\nanswer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 4\n'
}
# people_drop PATH: both, the way most runs begin.
people_drop() {
  people_open
  drop_built "$1"
}
