#!/usr/bin/env bash
# fourfaces-monkey's options are read whole: help is help, a bad number is
# named and nothing is played.
set -u
monkey=${FF_BIN:?}/fourfaces-monkey
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

timeout 10 "$monkey" --help >out 2>err; rc=$?
[ $rc -eq 0 ] || fail "--help exited $rc"
grep -q "^usage: fourfaces-monkey" out || fail "--help prints no usage: $(cat out)"
grep -q "monkey:" out && fail "--help played: $(cat out)"

while read -r option value; do
  timeout 10 "$monkey" $option $value >out 2>err; rc=$?
  [ $rc -eq 2 ] || fail "$option '$value' exited $rc, not 2: $(cat err)"
  grep -qF -- "$option" err || fail "$option '$value' is not named: $(cat err)"
  [ -s out ] && fail "$option '$value' played: $(cat out)"
done <<'LIST'
--frames abc
--frames 12x
--frames -5
--frames 0
--seeds 1e3
--per-seed
--first-seed x
--fast 1
LIST

timeout 60 "$monkey" --first-seed 5 --seeds 2 --per-seed 500 >out 2>err || fail "two seeds failed: $(cat err)"
grep -q "2 seeds (5 to 6)" out || fail "the seeds played are not said: $(cat out)"
echo "monkey_cli: ok"
