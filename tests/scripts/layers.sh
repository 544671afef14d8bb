#!/usr/bin/env bash
# The layers are the folders (docs/engine.md): every C++ file belongs to the
# layer of its folder, and an #include "…" may only reach the layers its own
# layer stands on. From the bottom up:
#
#   folder                          may include
#   platform/formats/               formats
#   platform/io/                    io
#   platform/engine/                engine, formats, io
#   packs/                          packs, engine, formats, io
#   board/ progress/ menus/ feedback/ ads/ (the game)
#                                   game, packs, engine, formats, io
#   app/ (the core)                 app, game, packs, engine, formats, io
#   app/*_main.cpp (entry points)   all of the above, the front ends, testkit
#   platform/headless|sdl|web/      its own folder, app, engine, formats
#                                   (never the game, never another front end,
#                                   never packs/ or io: app/PackMaking.h gives
#                                   the pack builder, app/Store.h the stores)
#   testkit/                        anything but tools/
#   tests/, bench/, */tests/        anything but tools/
#   tools/                          tools, packs, engine, formats, io
#
# Nothing includes tools/. testkit/ is included only by tests, benchmarks,
# testkit itself and the entry points, or inside #ifdef FF_TEST_HOOKS (the
# builds that tests drive). A file in a folder this table does not name, or a
# quoted include of a file that is not in the tree, fails too; so does a
# drawing of the layers in docs/engine.md that misses a folder of code or
# names one that is gone.
set -u
src=${FF_SRC:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src"

# The files to check: every C++ source the tree holds (git's list where there
# is one, so that build folders are not read).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | grep -v '/node_modules/' | sort -u)
else
  files=$(find . -path ./build -prune -o \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||')
fi

# layer PATH: the layer a file belongs to.
awk_layer='
function layer(p) {
  if (p ~ /^platform\/formats\//) return "formats"
  if (p ~ /^platform\/io\//) return "io"
  if (p ~ /^platform\/engine\//) return "engine"
  if (p ~ /^platform\/(headless|sdl|web)\/tests\//) return "tests"
  if (p ~ /^platform\/(headless|sdl|web)\//) { split(p, a, "/"); return "frontend:" a[2] }
  if (p ~ /^packs\//) return "packs"
  if (p ~ /^(board|progress|menus|feedback|ads)\//) return "game"
  if (p ~ /^app\/[^\/]*_main\.cpp$/) return "entry"
  if (p ~ /^app\//) return "app"
  if (p ~ /^testkit\//) return "testkit"
  if (p ~ /^(tests|bench)\//) return "tests"
  if (p ~ /^tools\//) return "tools"
  return ""
}
# allowed(FROM, TO, HOOKED): may a file of layer FROM include one of layer TO?
function allowed(from, to, hooked) {
  if (to == "tools") return from == "tools" ? "" : "nothing includes tools/"
  if (to == "testkit" && !hooked && from != "testkit" && from != "tests" && from != "entry")
    return "testkit/ is for tests, benchmarks and test programs (or inside #ifdef FF_TEST_HOOKS)"
  if (to == "tests") return from == "tests" ? "" : "only tests include tests/"
  if (from == "tests" || from == "testkit") return ""
  below["formats"] = "formats"
  below["io"] = "io"
  below["engine"] = "engine formats io"
  below["packs"] = "packs engine formats io"
  below["game"] = "game packs engine formats io"
  below["app"] = "app game packs engine formats io"
  below["tools"] = "tools packs engine formats io"
  if (from == "entry") return (to ~ /^(frontend:|app$|game$|packs$|engine$|formats$|io$|testkit$)/) ? "" : "an entry point includes " to
  if (from ~ /^frontend:/) {
    if (to == from) return ""
    if (to ~ /^frontend:/) return "a front end includes another front end"
    if (to == "game") return "a front end includes the game"
    # The pack builder is seen through app/PackMaking.h, the page builder too
    # (the page brings the browser as the PictureSource of PackMakerSteps).
    if (to == "packs") return "a front end includes packs/ (app/PackMaking.h gives what it needs)"
    if (to == "io") return "a front end includes platform/io/ (app/Store.h gives what it needs)"
    return (to ~ /^(app|engine|formats|testkit)$/) ? "" : "a front end includes " to
  }
  if (to ~ /^frontend:/) return "the " from " layer includes a front end"
  n = split(below[from], ok, " ")
  for (i = 1; i <= n; ++i) if (ok[i] == to) return ""
  return "the " from " layer includes " to
}
'

# One line per include: FILE:LINE: TARGET HOOKED (1 when inside #if…FF_TEST_HOOKS).
includes() {
  for f in $files; do
    awk -v f="$f" '
      /^[[:space:]]*#[[:space:]]*if/ { depth++; hook[depth] = ($0 ~ /FF_TEST_HOOKS/) && ($0 !~ /!/); next }
      /^[[:space:]]*#[[:space:]]*else/ { hook[depth] = 0; next }
      /^[[:space:]]*#[[:space:]]*endif/ { hook[depth] = 0; if (depth > 0) depth--; next }
      /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/ {
        t = $0; sub(/^[^"]*"/, "", t); sub(/".*$/, "", t)
        h = 0; for (i = 1; i <= depth; ++i) if (hook[i]) h = 1
        print f ":" FNR ": " t " " h
      }' "$f"
  done
}

unplaced=$(echo "$files" | awk "$awk_layer"'layer($0) == "" { print "FAIL: " $0 " is in no layer (tests/scripts/layers.sh names the folders)" }')
report=$(includes | awk "$awk_layer"'
  {
    split($1, where, ":"); from = layer(where[1]); to_path = $2; hooked = $3
    # A name beside the including file is that file.
    dir = where[1]; sub(/[^\/]*$/, "", dir)
    if (dir != "" && system("test -f \"" dir to_path "\"") == 0) to_path = dir to_path
    if (from == "") next
    if (!(to_path in exists)) exists[to_path] = (system("test -f \"" to_path "\"") == 0)
    if (!exists[to_path]) { print "FAIL: " $1 " includes \"" to_path "\", which is not a file of the tree"; next }
    to = layer(to_path)
    why = allowed(from, to, hooked)
    if (why != "") print "FAIL: " $1 " includes \"" to_path "\": " why
  }')

# The drawing in docs/engine.md names every folder of code, and only those.
doc=docs/engine.md
drawn=$(sed -n '/^<!-- layers:/,/^<!-- \/layers -->/p' "$doc" | grep -oE '[a-z_]+(/[a-z_]+)*/' | sort -u)
pictured=""
if [ -z "$drawn" ]; then
  pictured="FAIL: $doc has no drawing of the layers (between <!-- layers: and <!-- /layers -->)"
else
  for d in $drawn; do
    echo "$files" | grep -q "^$d" || pictured+="FAIL: $doc draws $d, which holds no code"$'\n'
  done
  for d in $(echo "$files" | xargs -n1 dirname | sort -u); do
    covered=0
    for x in $drawn; do case "$d/" in "$x"*) covered=1 ;; esac; done
    [ $covered = 1 ] || pictured+="FAIL: $doc does not draw $d/"$'\n'
  done
fi

report=$(printf '%s\n%s\n%s' "$unplaced" "$report" "$pictured" | sed '/^$/d')
if [ -n "$report" ]; then
  echo "$report" | sort -u
  exit 1
fi
echo "layers: ok ($(echo "$files" | wc -l) files)"
