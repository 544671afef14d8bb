# Sourced by the desktop script tests (desktop_*.sh): the script lines they
# share to bring photos to "Your people".
# people_open: from the main menu to the Your people screen.
people_open() {
  printf 'frames 5\npress Yourpeople.Open\nframes 5\n'
}
# drop_built PATH: a folder of photos (or a shared pack) dropped on the
# window, and the frames until its pack is built or read.
drop_built() {
  printf 'drop "%s"\nwait build\nframes 5\n' "$1"
}
# people_drop PATH: both, the way most runs begin.
people_drop() {
  people_open
  drop_built "$1"
}
