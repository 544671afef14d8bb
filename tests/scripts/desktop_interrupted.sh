#!/usr/bin/env bash
# The desktop game with real SDL input events (dummy video driver): a name
# dragged out of the window and let go there comes home free, so the board
# can still be finished; and the back key while a video plays on the main
# menu neither quits nor loses the reward; and a game whose window was closed
# on a board or the tiers opens on the main menu, where the back key quits.
set -euo pipefail
# The test build plays `answer N`; it is the game otherwise.
. "$(dirname "$0")/lib/desktop.sh"
desktop_start

run() {  # run NAME: plays $tmp/NAME.txt on a fresh store $tmp/NAME.prefs
  local status=0
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$bin" --prefs "$tmp/$1.prefs" --no-splash --seed 7 --window 360x640 \
    --script "$tmp/$1.txt" >"$tmp/$1.out" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: fourfaces exited with $status on $1"
    cat "$tmp/$1.out"
    exit 1
  fi
}
value() { awk -v k="$2" '$1 == k { print $2 }' "$tmp/$1.prefs"; }
fail=0

# Each option in turn is let go far left of the window, then the board is
# solved: four right names and the next board's hundred coins, nothing taken.
{
  printf 'frames 10\npress show:m2\nframes 10\npress GameMenu.Sizedeclare(121)\nframes 10\n'
  printf 'press Randomgenerate.Setno(1)\nframes 30\n'
  for n in 1 2 3 4; do printf 'drag btn %s -700,%s\nframes 30\n' "$n" $((n * 100 - 300)); done
  printf 'answer 1\nanswer 2\nanswer 3\nanswer 4\nseconds 6\n'
} > "$tmp/outside.txt"
run outside
m1=$(value outside m1); koins=$(value outside koins)
if [ "${m1:-0}" -lt 2 ]; then echo "FAIL: the board could not be finished after names were let go outside (m1 '${m1}')"; fail=1; fi
if [ "${koins:-0}" != 200 ]; then echo "FAIL: koins is '${koins}', expected 200: a name let go outside was charged"; fail=1; fi

# A coins video on the main menu: back twice while it counts down, once on
# the finished card (which closes it), then Play shows the game is still on.
cat > "$tmp/video.txt" <<'SCRIPT'
frames 20
press Admobads.Addingvid(1)
frames 10
key back
frames 10
key back
seconds 4
key back
frames 10
press show:m2
frames 10
SCRIPT
run video
koins=$(value video koins); state=$(value video backbn)
if [ "${koins:-0}" != 100 ]; then echo "FAIL: koins is '${koins}' after a watched video, expected 100"; fail=1; fi
if [ "${state:-0}" != 1 ]; then echo "FAIL: the game did not go on after the back key under the video (backbn '${state}')"; fail=1; fi

# The window closed on a board and on the tiers; the next start opens on the
# main menu, and its back key quits (the shot after it is never taken) with
# nothing of the old screen opened over the menu.
for where in board tiers; do
  case $where in
    board) reach='tap play btn\nframes 5\ntap category men\nframes 5\ntap tier 1\nframes 10' ;;
    tiers) reach='tap play btn\nframes 5\ntap category women\nframes 10' ;;
  esac
  printf "frames 10\n$reach\nquit\nframes 5\n" > "$tmp/closed-$where.txt"
  run "closed-$where"
  if [ "$(value "closed-$where" backbn)" = 0 ]; then echo "FAIL: the $where did not store its back-key state"; fail=1; fi
  cp "$tmp/closed-$where.prefs" "$tmp/reopened-$where.prefs"
  printf 'frames 20\nkey back\nframes 20\nshot %s\nframes 2\n' "$tmp/stayed-$where.png" > "$tmp/reopened-$where.txt"
  run "reopened-$where"
  if [ -e "$tmp/stayed-$where.png" ]; then
    echo "FAIL: closed on the $where, the next start's back key on the main menu did not quit"; fail=1
  fi
  state=$(value "reopened-$where" backbn)
  if [ "${state:-0}" != 0 ]; then echo "FAIL: after the restart the back-key state is '$state', expected 0"; fail=1; fi
done

if [ "$fail" -ne 0 ]; then
  for f in "$tmp"/*.prefs; do echo "--- $f:"; cat "$f"; done
  exit 1
fi
echo "desktop: names let go outside came home, the video kept its reward, a restart's back key quits"
