#!/usr/bin/env bash
# Packs of 25, 240, 2,400 and 12,000 made-up photos (tools/packs/make_packs.sh),
# written as figures into the folder given ($1), for each SIZE:
#   pack_SIZE_build     fourfaces-pack on 6 jobs, seconds (budget 60 s at 12,000)
#   pack_SIZE_build_mem its peak memory (budget 300 MB)
#   pack_SIZE_start     the headless game from start to its first board, ms
#   pack_SIZE_start_mem its peak memory
#   pack_SIZE_cycle     distinct photos of "everyone" over one full cycle of
#                       boards (must equal SIZE)
#   pack_SIZE_picture   average bytes of the pack's pictures, KB (budget 30)
# FF_PACK_SIZES overrides the sizes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: bench/packs.sh FOLDER}" && cd "$1" && pwd)
bin=$root/build/bin
packs=${FF_PACKS:-$root/build/packs}
read -r -a sizes <<<"${FF_PACK_SIZES:-25 240 2400 12000}"
"$root/tools/packs/make_packs.sh" "${sizes[@]}" | while read -r n built mb; do
  echo "$built s" >"$out/pack_${n}_build.figure"
  echo "$mb MB" >"$out/pack_${n}_build_mem.figure"
  pack=$packs/$n/pack
  printf 'call GameMenu.Sizedeclare(240)\ncall Randomgenerate.Setno(1)\nframes 1\n' >"$packs/$n/start.sim"
  /usr/bin/time -f "%e %M" -o "$packs/$n/start.txt" "$bin/fourfaces-sim" --pack "$pack" "$packs/$n/start.sim" </dev/null >/dev/null
  read -r secs kb <"$packs/$n/start.txt"
  awk -v s="$secs" 'BEGIN { printf "%.0f ms\n", s * 1000 }' >"$out/pack_${n}_start.figure"
  echo "$((kb / 1024)) MB" >"$out/pack_${n}_start_mem.figure"
  # One full cycle of "everyone": ceil(n / 4) boards, each read from a dump.
  boards=$(((n + 3) / 4))
  {
    printf 'call GameMenu.Sizedeclare(240)\ncall Randomgenerate.Setno(1)\nframes 2\ndump\n'
    for ((k = 1; k < boards; k++)); do printf 'call Randomgenerate.Quizgen\nframes 1\ndump\n'; done
  } >"$packs/$n/cycle.sim"
  "$bin/fourfaces-sim" --pack "$pack" "$packs/$n/cycle.sim" | python3 -c '
import json, sys
seen = set()
for line in sys.stdin:
    if line.startswith("{"):
        objects = json.loads(line)["objects"]
        seen.update(objects["photo %d" % q].get("sprite", "") for q in range(1, 5))
print(len(seen), "photos")' >"$out/pack_${n}_cycle.figure"
  python3 - "$pack" >"$out/pack_${n}_picture.figure" <<'PY'
import json, os, sys
pack = sys.argv[1]
m = json.load(open(os.path.join(pack, "manifest.json")))
files = [e["image"] for k in ("male", "female", "everyone") for e in m.get(k, [])]
print("%.1f KB" % (sum(os.path.getsize(os.path.join(pack, f)) for f in files) / len(files) / 1024))
PY
  echo "pack of $n: built in $built s, $(cat "$out/pack_${n}_build_mem.figure"); start $(cat "$out/pack_${n}_start.figure"); cycle $(cat "$out/pack_${n}_cycle.figure"); pictures $(cat "$out/pack_${n}_picture.figure")"
done
