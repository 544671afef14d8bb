#!/usr/bin/env bash
# fourfaces-pack from the shell: its usage, the progress line, and a pack made
# from the sample cast's own pictures that the game starts with.
set -u
pack=${FF_BIN:?}/fourfaces-pack
sim=${FF_SIM:?}
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

"$pack" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ $rc -eq 2 ] || fail "no arguments exited $rc"
grep -q "usage: fourfaces-pack" "$tmp/err" || fail "no usage: $(cat "$tmp/err")"
"$pack" --frobnicate a b 2>"$tmp/err"; [ $? -eq 2 ] || fail "an unknown option was taken"
grep -q "unknown option --frobnicate" "$tmp/err" || fail "unknown option: $(cat "$tmp/err")"
"$pack" --help | grep -q "at most 40 letters" || fail "--help does not give the name limit"

mkdir -p "$tmp/photos"
cp -r "$FF_SRC/content/pools/male" "$FF_SRC/content/pools/female" "$tmp/photos/"
"$pack" --progress "$tmp/photos" "$tmp/pack" 2>"$tmp/err"; rc=$?
[ $rc -eq 0 ] || fail "packing the cast's pictures exited $rc: $(cat "$tmp/err")"
grep -q $'\rprocessing 240/240' "$tmp/err" || fail "no progress line: $(cat -A "$tmp/err" | head -3)"
grep -q "pack written: .*(121 male, 119 female)" "$tmp/err" || fail "no summary: $(cat "$tmp/err")"
# Without a terminal and without --progress, nothing but the summary.
"$pack" "$tmp/photos" "$tmp/pack" 2>"$tmp/err" || fail "rebuilding over the pack failed"
[ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "more than the summary: $(cat "$tmp/err")"

printf 'frames 1\n' | "$sim" --pack "$tmp/pack" >/dev/null 2>"$tmp/err" || fail "the game refused the pack: $(cat "$tmp/err")"
echo "pack_cli: ok"
