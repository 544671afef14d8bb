#!/usr/bin/env bash
# Generates made-up photo folders and builds packs of them, for measuring the
# game and the pack builder at any size. Nothing it makes is committed.
#   tools/packs/make_packs.sh [SIZE...]   (default: 25 240 2400 12000)
# Writes build/packs/SIZE/photos (camera-sized JPEGs; 25 in one folder, the
# others split into male/ and female/) and build/packs/SIZE/pack, and prints
# "SIZE build_s build_mb" for each pack built (6 jobs, GNU time's figures).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${FF_BIN:-$root/build/bin}
out=${FF_PACKS:-$root/build/packs}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(25 240 2400 12000)
for n in "${sizes[@]}"; do
  dir=$out/$n
  layout=split
  [ "$n" -le 40 ] && layout=one
  if [ ! -f "$dir/photos.done" ]; then
    rm -rf "$dir/photos"
    "$bin/fourfaces-photos" "$n" "$dir/photos" "$layout"
    touch "$dir/photos.done"
  fi
  /usr/bin/time -f "%e %M" -o "$dir/time.txt" "$bin/fourfaces-pack" --quiet --jobs 6 "$dir/photos" "$dir/pack" \
    >"$dir/pack.log" 2>&1 || { cat "$dir/pack.log" >&2; exit 1; }
  read -r secs kb <"$dir/time.txt"
  echo "$n $secs $((kb / 1024))"
done
