#!/usr/bin/env bash
# Kills the game with SIGKILL while it plays and its store changes, then has
# the next run read the store back. Every kill must land during play, after
# the run has saved at least once; every read-back must load whole (nothing
# set aside), leave the file as it found it, hold values no older than the
# store's flush interval (plus FF_KILL_SLACK seconds for the save itself) and
# never step back. Half the kills hit the headless driver, half the desktop
# game under SDL's dummy drivers (all of them when the desktop is not built).
#
# The driver is fed in real time: each step stores the feeder's clock as
# "stamp", grants 100 coins and runs a frame, so a read-back's stamp is the
# moment its values were current, and its coins must match that stamp's step.
# The desktop runs a script of grants; its values are as old as the file's
# last write.
#
# A third lane kills the driver while it plays a pack in study mode, which
# replaces the pack's study file at every deal and every judged drop. After
# each kill the file must be there, be read back whole by the next run
# (nothing set aside, nothing changed by reading it) and its board count
# must never step back, nor its review log lose a line: the old schedule or
# the new one, never lost or mixed.
set -u
sim=${FF_SIM:?}
bin=${FF_BIN:-$(dirname "$sim")}
trials=${FF_KILL_TRIALS:-200}
slack=${FF_KILL_SLACK:-0.5}
flush_ms=1000
limit_ms=$(awk -v s="$slack" -v f="$flush_ms" 'BEGIN { printf "%d", f + s * 1000 }')
tmp=$(mktemp -d)
pid=
lanes=()
trap 'kill -9 "${lanes[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT

study_trials=${FF_KILL_STUDY_TRIALS:-$((trials / 5))}
desktop="$bin/fourfaces"
desktop_trials=0
[ -x "$desktop" ] && desktop_trials=$((trials / 2))
driver_trials=$((trials - desktop_trials))

exec {nap}<> <(:)  # `read -t` on it is a sleep without a fork
pause() { read -r -t "$1" -u "$nap" _ || true; }
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }
base=$(now_ms)

fail() { echo "FAIL: $*"; exit 1; }

# Sets koins and stamp from the store file (empty when absent), no forks.
read_store() {
  koins= stamp=
  [ -f "$1" ] || return 0
  local k v
  while read -r k v _; do
    case $k in
      koins) koins=$v ;;
      stamp) stamp=$v ;;
    esac
  done < "$1"
}

# The next run reads the store: it must load it whole, see the same coins,
# and leave the file exactly as it was.
read_back() {
  local store=$1 what=$2 before after out
  before=$(cat "$store" 2>/dev/null)
  out=$(printf 'dump\n' | "$sim" --prefs "$store" 2>&1) || fail "$what: the next run failed: $out"
  after=$(cat "$store" 2>/dev/null)
  ls "$store".bad-* >/dev/null 2>&1 && fail "$what: the store was set aside as damaged: $out"
  [ "$before" = "$after" ] || fail "$what: reading the store back changed it:"$'\n'"$before"$'\n'"---"$'\n'"$after"
  read_store "$store"
  case $out in
    *"\"koins\":$koins,"* | *"\"koins\":$koins}"*) ;;
    *) fail "$what: the next run does not see the $koins coins the file holds" ;;
  esac
}

# Waits until the store holds more than `$2` coins: the run has loaded the
# store and saved once. Fails when the game ends first, or after a minute
# (a deadline against a hang only: a save comes within a second).
await_save() {
  local store=$1 from=$2 what=$3 deadline=$(($(now_ms) + 60000))
  while :; do
    read_store "$store"
    [ -n "$koins" ] && [ "$koins" -gt "$from" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "$what: the game ended before it saved: $(tail -3 "$errors")"
    [ "$(now_ms)" -lt "$deadline" ] || fail "$what: no save within a minute"
    pause 0.01
  done
}

# Kills the game `$1` ms from now; counts it as landed during play when the
# game was still running and dies by the signal.
landed=0
kill_after() {
  pause "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"
  killed_at=$(now_ms)
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  local status=$?
  pid=
  [ "$status" -eq 137 ] || fail "$2: the game had ended (status $status) before the kill"
  landed=$((landed + 1))
}

oldest_driver=0 oldest_desktop=0 backward=0

# The driver: each step is a stamp, a grant and a frame, written as the
# feeder's clock runs; the stamps go to a log beside, one a step.
feed() {
  local t ms
  while :; do
    t=${EPOCHREALTIME/[.,]/}
    ms=$((t / 1000 - base))
    printf 'pref stamp %d\ncall Progressdata.Addcoins(1)\nframes 1\n' "$ms" || return 0
    echo "$ms" >&3
    pause 0.004
  done
}

driver_lane() {
  trap 'kill -9 $pid 2>/dev/null' EXIT
  errors=$tmp/driver.err
  store="$tmp/driver.txt"
  printf 'fourfaces-prefs 1\nkoins 12345\n' > "$store"
  read_back "$store" "driver start"
  last_koins=$koins last_stamp=-1
  for ((t = 1; t <= driver_trials; t++)); do
    what="driver kill $t"
    : > "$tmp/stamps"
    "$sim" --prefs "$store" < <(feed 3>>"$tmp/stamps") >/dev/null 2>"$errors" &
    pid=$!
    start_koins=$last_koins
    await_save "$store" "$start_koins" "$what"
    kill_after $((RANDOM % 1100)) "$what"
    read_back "$store" "$what"
    [ -n "$stamp" ] || fail "$what: the store lost its stamp"
    if [ "$koins" -lt "$last_koins" ] || [ "$stamp" -lt "$last_stamp" ]; then
      backward=$((backward + 1))
      echo "backward step at $what: coins $last_koins -> $koins, stamp $last_stamp -> $stamp"
    fi
    # The coins must be those of the stamp's own step: one moment, whole.
    steps=$(( (koins - start_koins) / 100 ))
    [ $((koins - start_koins)) -eq $((steps * 100)) ] && [ "$steps" -ge 1 ] ||
      fail "$what: $koins coins are not the $start_koins start plus whole grants"
    logged=$(sed -n "${steps}p" "$tmp/stamps")
    [ "$logged" = "$stamp" ] || fail "$what: coins of step $steps (stamp ${logged:-none}) saved with stamp $stamp"
    age=$((killed_at - base - stamp))
    [ "$age" -gt "$oldest_driver" ] && oldest_driver=$age
    [ "$age" -le "$limit_ms" ] || fail "$what: the saved values were $age ms old (limit $limit_ms ms)"
    last_koins=$koins last_stamp=$stamp
  done
  echo "$landed $oldest_driver $backward" > "$tmp/driver.result"
}

# The desktop: a script of grants, one a frame, far longer than a trial.
desktop_lane() {
  trap 'kill -9 $pid 2>/dev/null' EXIT
  errors=$tmp/desktop.err
  script="$tmp/grants.txt"
  yes $'call Progressdata.Addcoins(1)\nframes 1' | head -n 400000 > "$script"
  store="$tmp/desktop.txt"
  printf 'fourfaces-prefs 1\nkoins 12345\n' > "$store"
  read_back "$store" "desktop start"
  last_koins=$koins
  for ((t = 1; t <= desktop_trials; t++)); do
    what="desktop kill $t"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
      "$desktop" --prefs "$store" --no-splash --no-audio --window 360x640 --script "$script" >/dev/null 2>"$errors" &
    pid=$!
    start_koins=$last_koins
    await_save "$store" "$start_koins" "$what"
    kill_after $((RANDOM % 1100)) "$what"
    written=$(stat -c '%.3Y' "$store")
    read_back "$store" "$what"
    if [ "$koins" -lt "$last_koins" ]; then
      backward=$((backward + 1))
      echo "backward step at $what: coins $last_koins -> $koins"
    fi
    [ $(((koins - start_koins) % 100)) -eq 0 ] || fail "$what: $koins coins are not the $start_koins start plus whole grants"
    age=$((killed_at - ${written/[.,]/}))
    [ "$age" -gt "$oldest_desktop" ] && oldest_desktop=$age
    [ "$age" -le "$limit_ms" ] || fail "$what: the saved values were $age ms old (limit $limit_ms ms)"
    last_koins=$koins
  done
  echo "$landed $oldest_desktop $backward" > "$tmp/desktop.result"
}

# A pack of 8 faces, each the same sample picture.
make_study_pack() {
  local pack=$1 picture i entries=
  picture=$(ls "${FF_SRC:?}"/content/pools/male/*.png | head -1)
  mkdir -p "$pack/everyone"
  for ((i = 0; i < 8; i++)); do
    cp "$picture" "$pack/everyone/$i.png"
    entries+="${entries:+,}{\"name\":\"Face $i\",\"image\":\"everyone/$i.png\"}"
  done
  printf '{"format":"fourfaces-pack","version":1,"everyone":[%s]}\n' "$entries" > "$pack/manifest.json"
}

# A study session that lasts until it is killed: a wrong name and four right
# ones a board, without end. Each board sets the run's level back to 1, so the
# run never reaches the finale after level 100 and stops there on its own.
study_feed() {
  local t block=
  printf 'pref ads 3\ncall Randomgenerate.Studymode(1)\ncall GameMenu.Sizedeclare(240)\ncall Randomgenerate.Setno(1)\nframes 2\n'
  for ((t = 1; t <= 4; t++)); do
    block+="wrong $t"$'\nseconds 0.4\nanswer 1\nanswer 2\nanswer 3\nanswer 4\n'
    block+=$'call Progressdata.Lchange(1)\ncall Progressdata.Heartfill(3)\nseconds 3.5\ncall ShareAndRate.Closerate'
    [ "$t" -lt 4 ] && block+=$'\n'
  done
  yes "$block" 2>/dev/null
}

board_of() { sed -n 's/^board \([0-9]*\)$/\1/p' "$1" 2>/dev/null; }
reviews_of() { grep -c '^log ' "$1" 2>/dev/null || true; }

study_lane() {
  trap 'kill -9 $pid 2>/dev/null' EXIT
  local pack=$tmp/studypack file t what before after out board last_board=0 reviews last_reviews=0
  errors=$tmp/study.err
  make_study_pack "$pack"
  file=$pack/study.txt
  for ((t = 1; t <= study_trials; t++)); do
    what="study kill $t"
    "$sim" --pack "$pack" < <(study_feed) >/dev/null 2>"$errors" &
    pid=$!
    # Saved once: the deal of this run's first board has been written.
    local deadline=$(($(now_ms) + 60000))
    while :; do
      board=$(board_of "$file")
      [ -n "$board" ] && [ "$board" -gt "$last_board" ] && break
      kill -0 "$pid" 2>/dev/null || fail "$what: the game ended before it saved: $(tail -3 "$errors")"
      [ "$(now_ms)" -lt "$deadline" ] || fail "$what: no study save within a minute"
      pause 0.01
    done
    kill_after $((RANDOM % 700)) "$what"
    [ -f "$file" ] || fail "$what: the study file is lost"
    before=$(cat "$file")
    out=$(printf 'call Randomgenerate.Studymode(1)\ndump\n' | "$sim" --pack "$pack" 2>&1) || fail "$what: the next run failed: $out"
    after=$(cat "$file")
    case $out in *"study starts fresh"*) fail "$what: the next run could not read the study file:"$'\n'"$before" ;; esac
    ls "$file".bad-* >/dev/null 2>&1 && fail "$what: the study file was set aside as damaged"
    [ "$before" = "$after" ] || fail "$what: reading the study file back changed it"
    board=$(board_of "$file")
    [ -n "$board" ] && [ "$board" -ge "$last_board" ] || fail "$what: the study stepped back from board $last_board to ${board:-none}"
    last_board=$board
    # The review log kept with it only grows.
    reviews=$(reviews_of "$file")
    [ "$reviews" -ge "$last_reviews" ] || fail "$what: the review log lost entries ($last_reviews, then $reviews)"
    last_reviews=$reviews
  done
  [ "$last_reviews" -gt 0 ] || fail "the study lane logged no review"
  echo "$landed $last_board" > "$tmp/study.result"
}

# The lanes run side by side, each on its own store.
driver_lane &
lanes=($!)
if [ "$study_trials" -gt 0 ]; then
  study_lane &
  lanes+=($!)
else
  echo "0 0" > "$tmp/study.result"
fi
if [ "$desktop_trials" -gt 0 ]; then
  desktop_lane &
  lanes+=($!)
else
  echo "0 0 0" > "$tmp/desktop.result"
fi
for lane in "${lanes[@]}"; do wait "$lane" || exit 1; done
read -r landed_driver oldest_driver backward_driver < "$tmp/driver.result"
read -r landed_desktop oldest_desktop backward_desktop < "$tmp/desktop.result"
read -r landed_study boards_study < "$tmp/study.result"
landed=$((landed_driver + landed_desktop))
backward=$((backward_driver + backward_desktop))

echo "sim_kill: $landed of $trials kills landed during play (driver $driver_trials, desktop $desktop_trials);" \
  "oldest value age seen: driver $oldest_driver ms, desktop $oldest_desktop ms (limit $limit_ms ms);" \
  "backward steps: $backward; study: $landed_study of $study_trials kills landed, $boards_study boards kept"
[ "$landed_study" -eq "$study_trials" ] || fail "only $landed_study of $study_trials study kills landed during play"
[ "$backward" -eq 0 ] || fail "values stepped back $backward times"
[ "$landed" -eq "$trials" ] || fail "only $landed of $trials kills landed during play"
