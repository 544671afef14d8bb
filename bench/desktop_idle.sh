#!/usr/bin/env bash
# The desktop game in a real X server (Xvfb), as a player leaves it, written
# as figures into the folder given ($1):
#   idle_cpu      CPU of the game process over 10 s on the still main menu,
#                 in % of one core (budget 2 %)
#   quit_exit     from a click on the menu's Quit button to the process's end
#                 (budget 200 ms)
#   close_exit    from SIGTERM, which SDL turns into the same quit event as the
#                 window's close button, to the process's end (budget 200 ms)
# FF_GAME=path runs another build of the game (to compare before and after);
# FF_IDLE_SECONDS changes the 10 s; SDL_AUDIODRIVER (alsa, dummy, disk with
# SDL_DISKAUDIOFILE) picks the sound driver whose closing the quit figures
# include. Needs Xvfb and xdotool (tools/deps.sh desktop).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: bench/desktop_idle.sh FOLDER}" && cd "$1" && pwd)
game=${FF_GAME:-$root/build/bin/fourfaces}
seconds=${FF_IDLE_SECONDS:-10}
[ -x "$game" ] || { echo "desktop_idle: no game at $game" >&2; exit 1; }
"$root/tools/deps.sh" desktop

tmp=$(mktemp -d)
xpid=
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$tmp"' EXIT
# A display of our own: the first free number from 180 on.
for n in $(seq 180 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do xdotool getdisplaygeometry --display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

start_game() {
  "$game" --no-splash --prefs "$tmp/prefs.txt" >"$tmp/game.log" 2>&1 &
  gpid=$!
  wid=$(xdotool search --sync --onlyvisible --name "Four Faces" | head -1)
  sleep 3  # start-up, ad loads and the offer's first glow are over
}

start_game
c0=$(cpu_of "$gpid")
sleep "$seconds"
c1=$(cpu_of "$gpid")
awk -v d=$((c1 - c0)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.2f %%\n", 100 * d / t / s }' >"$out/idle_cpu.figure"
echo "still menu over ${seconds} s: $(cat "$out/idle_cpu.figure") of one core"

# The Quit button sits at (580, 650) of the 720 x 1280 canvas, letterboxed
# into the window.
read -r w h < <(xdotool getwindowgeometry --shell "$wid" | awk -F= '/WIDTH/ { w = $2 } /HEIGHT/ { h = $2 } END { print w, h }')
read -r x y < <(awk -v w="$w" -v h="$h" 'BEGIN { s = w / 720 < h / 1280 ? w / 720 : h / 1280;
  printf "%d %d\n", (w - 720 * s) / 2 + 580 * s, (h - 1280 * s) / 2 + 650 * s }')
xdotool mousemove --window "$wid" "$x" "$y"
# One xdotool, started and connected beforehand, clicks when told: the
# figure then leaves out a new process's start-up (10 to 90 ms here).
mkfifo "$tmp/xdo"
xdotool - <"$tmp/xdo" >/dev/null 2>&1 &
exec {xdo}>"$tmp/xdo"
sleep 0.3
t0=$(date +%s%N)
echo "click 1" >&"$xdo"
wait "$gpid" || true
exec {xdo}>&-
echo "$(ms_since "$t0") ms" >"$out/quit_exit.figure"
echo "Quit to exit: $(cat "$out/quit_exit.figure")"

start_game
t0=$(date +%s%N)
kill -TERM "$gpid"
wait "$gpid" || true
echo "$(ms_since "$t0") ms" >"$out/close_exit.figure"
echo "close to exit: $(cat "$out/close_exit.figure")"
