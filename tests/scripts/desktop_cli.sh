#!/usr/bin/env bash
# The desktop game's command line and start-up refusals, as a player meets
# them: a bad number is named with the usage (exit 2), and a font missing
# from the game's files and from the system's (fonts-quicksand) is named as
# such (exit 3), not taken for a missing display; with the system's copy the
# game starts.
set -u
bin="${FF_BIN:-build/bin}/fourfaces"
src=${FF_SRC:-.}
. "$(dirname "$0")/lib/need.sh"
built "$bin"
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
printf 'frames 1\n' >"$tmp/one.txt"

while read -r option value; do
  timeout 20 "$bin" "$option" "$value" --prefs "$tmp/p.txt" --script "$tmp/one.txt" </dev/null >"$tmp/out" 2>"$tmp/err"; rc=$?
  [ $rc -eq 2 ] || fail "$option '$value' exited $rc, not 2: $(cat "$tmp/err")"
  grep -qF -- "bad value for $option: '$value'" "$tmp/err" || fail "$option '$value' does not say so: $(cat "$tmp/err")"
  grep -q "^usage: fourfaces" "$tmp/err" || fail "$option '$value' gives no usage"
done <<'EOF'
--seed 12abc
--seed -1
--seed 99999999999999999999999
--window 720x1280junk
--window 720
--window -720x1280
--window 20x40
EOF

for font in Quicksand-Regular.ttf Quicksand-Bold.ttf; do
  rm -rf "$tmp/content"
  cp -r "$src/content" "$tmp/content"
  rm "$tmp/content/fonts/$font"
  status=0
  out=$(XDG_DATA_DIRS="$tmp/nothing" timeout 20 "$bin" --no-splash --content "$tmp/content" --prefs "$tmp/p.txt" \
    --script "$tmp/one.txt" 2>&1) || status=$?
  [ $status -eq 3 ] || fail "without $font the game exited $status, not 3: $out"
  grep -q "font .*$font" <<<"$out" || fail "the message does not name $font: $out"
  if grep -qi "display" <<<"$out"; then fail "a missing font is taken for a missing display: $out"; fi
  # The system's copy, where the data folders have one.
  mkdir -p "$tmp/share/fonts/truetype/quicksand"
  cp "$src/content/fonts/$font" "$tmp/share/fonts/truetype/quicksand/"
  XDG_DATA_DIRS="$tmp/nothing:$tmp/share" timeout 20 "$bin" --no-splash --content "$tmp/content" --prefs "$tmp/p.txt" \
    --script "$tmp/one.txt" >"$tmp/out" 2>&1 || fail "with $font among the system's fonts the game did not start: $(cat "$tmp/out")"
  rm -rf "$tmp/share"
done
timeout 20 "$bin" --no-splash --seed 7 --window 360x640 --prefs "$tmp/p.txt" --script "$tmp/one.txt" >/dev/null 2>&1 ||
  fail "good values were refused"
echo "desktop_cli: ok"
