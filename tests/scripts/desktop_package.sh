#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from this build tree
# into a folder of its own, unpacked into a temporary root (no installing),
# the game started from there under SDL's dummy drivers with no content
# option, so it must find the packaged content beside itself and show its
# first game frame. The package must carry every file a desktop expects
# (menu entry, icons, metainfo, manual pages, copyright), pass lintian with
# no error, no duplicated font and Debian's hardening, and appstreamcli, and
# depend on the SDL libraries it links and on Debian's copy of its font. The
# manual pages must tell what the programs do today, and nothing the package
# runs may point at a program it does not install.
# With FF_PACKAGE_FIGURES=DIR it also writes package_size and
# install_first_frame figures there (bench/desktop_package.sh).
set -euo pipefail
bin="${FF_BIN:-build/bin}"
src="${FF_SRC:-.}"
. "$(dirname "$0")/lib/need.sh"
built "$bin/fourfaces"
need package cpack dpkg-deb fakeroot lintian appstreamcli desktop-file-validate
fonts=/usr/share/fonts/truetype/quicksand
if [ ! -f "$fonts/Quicksand-Regular.ttf" ] || [ ! -f "$fonts/Quicksand-Bold.ttf" ]; then
  echo "FAIL: fonts-quicksand is not installed; install with:"
  echo "  sudo apt-get install -y $("$src/tools/deps.sh" --list package)"
  exit 1
fi
build=$(cd "$bin/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/out/fourfaces_*_amd64.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no fourfaces_<version>_amd64.deb from cpack"

# What a desktop and Debian expect, each where it belongs.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$tmp/files"
for f in /usr/bin/fourfaces /usr/bin/fourfaces-pack \
  /usr/share/fourfaces/scenes/game.json /usr/share/fourfaces/pools/manifest.json \
  /usr/share/applications/fourfaces.desktop \
  /usr/share/icons/hicolor/48x48/apps/fourfaces.png /usr/share/icons/hicolor/256x256/apps/fourfaces.png \
  /usr/share/icons/hicolor/scalable/apps/fourfaces.svg \
  /usr/share/metainfo/io.github.fourfaces.fourfaces.metainfo.xml \
  /usr/share/man/man6/fourfaces.6.gz /usr/share/man/man1/fourfaces-pack.1.gz \
  /usr/share/doc/fourfaces/copyright /usr/share/doc/fourfaces/changelog.gz; do
  grep -qx "$f" "$tmp/files" || fail "the package lacks $f"
done
# The font is Debian's: the package depends on it instead of carrying a copy.
! grep -q '\.ttf$' "$tmp/files" || fail "the package carries font files: $(grep '\.ttf$' "$tmp/files" | tr '\n' ' ')"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libc6 libstdc++6 fonts-quicksand; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends: lacks $lib (it reads: $depends)"
done

# Unpacked into a temporary root, started from there: content from beside
# the program, not from this source tree.
start=$(date +%s%N)
dpkg-deb -x "$deb" "$tmp/root"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software timeout 60 \
  "$tmp/root/usr/bin/fourfaces" --prefs "$tmp/prefs.txt" --no-splash --window 360x640 \
  --print-first-frame --script /dev/null >"$tmp/run.txt" 2>&1 || status=$?
first=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" -eq 0 ] || { cat "$tmp/run.txt"; fail "the unpacked game exited with $status"; }
grep -q "first game frame" "$tmp/run.txt" || { cat "$tmp/run.txt"; fail "the unpacked game showed no first frame"; }
# It is the packaged content the game reads: broken there, the game must
# refuse it by that path (and not fall back on this source tree).
echo "{" >"$tmp/root/usr/share/fourfaces/scenes/game.json"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$tmp/root/usr/bin/fourfaces" --prefs "$tmp/prefs.txt" \
  --no-splash --window 360x640 --script /dev/null >"$tmp/broken.txt" 2>&1 || status=$?
[ "$status" -eq 3 ] && grep -q "$tmp/root/usr/share/fourfaces/scenes/game.json" "$tmp/broken.txt" ||
  { cat "$tmp/broken.txt"; fail "the unpacked game did not read its content from $tmp/root/usr/share/fourfaces"; }

# The manual pages, as man reads them, say what the programs do today.
man_has() {
  local page=$1 what=$2
  zcat "$tmp/root/usr/share/man/$page.gz" | sed 's/\\-/-/g' | tr -s ' \n' '  ' | grep -qiF -- "$what" ||
    fail "$page does not mention $what"
}
for w in "--png" "one group" "title.txt" "names.csv" "at least 6 photos" "--jobs"; do man_has man1/fourfaces-pack.1 "$w"; done
for w in "--shelf" "Your people" "Drop a folder of photos" ".zip" "Share" "--pack"; do man_has man6/fourfaces.6 "$w"; done
! zcat "$tmp/root/usr/share/man/man1/fourfaces-pack.1.gz" | grep -qE "121|119" ||
  fail "fourfaces-pack.1 still asks for 121 male and 119 female photos"
# What the installed programs say names only programs the package has.
for said in "$("$tmp/root/usr/bin/fourfaces-pack" --help 2>&1)" "$("$tmp/root/usr/bin/fourfaces" --help 2>&1)" \
  "$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 60 \
    "$tmp/root/usr/bin/fourfaces" --prefs "$tmp/prefs.txt" 2>&1)"; do
  ! grep -q "fourfaces-sim" <<<"$said" || fail "an installed program points at fourfaces-sim, which the package lacks: $said"
done

appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/io.github.fourfaces.fourfaces.metainfo.xml" \
  >"$tmp/appstream.txt" 2>&1 || { cat "$tmp/appstream.txt"; fail "appstreamcli validate"; }
desktop-file-validate "$tmp/root/usr/share/applications/fourfaces.desktop" || fail "desktop-file-validate"

lintian --tag-display-limit 0 -I "$deb" >"$tmp/lintian.txt" 2>&1 || true
if grep -q "^E: " "$tmp/lintian.txt"; then
  grep "^E: " "$tmp/lintian.txt"
  fail "lintian reports errors"
fi
if grep -E "duplicate-font-file|hardening-no-" "$tmp/lintian.txt"; then
  fail "lintian finds a copied font or a program built without Debian's hardening"
fi
grep "^W: " "$tmp/lintian.txt" | sed 's/^/lintian /' || true

if [ -n "${FF_PACKAGE_FIGURES:-}" ]; then
  mkdir -p "$FF_PACKAGE_FIGURES"
  awk -v b="$(stat -c %s "$deb")" 'BEGIN { printf "%.2f MB\n", b / 1e6 }' >"$FF_PACKAGE_FIGURES/package_size.figure"
  echo "$first ms" >"$FF_PACKAGE_FIGURES/install_first_frame.figure"
fi
echo "PASS: $(basename "$deb") ($(stat -c %s "$deb") bytes) unpacks, starts to its first frame in $first ms, passes lintian"
