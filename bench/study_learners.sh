#!/usr/bin/env bash
# The simulated learners of bench/study_learners.cpp: prints their table and
# writes its main figures into the folder given ($1):
#   study_ladder_reviews, study_schedule_reviews   reviews in 14 days
#   study_4min_reviews, study_4min_recall          the schedule for 4 of 5 minutes
#   study_ladder_recall, study_schedule_recall     recall at the end of day 14, %
# (target retention 90 %, learners forgetting as (1 + t / s) ^ -1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:?usage: bench/study_learners.sh FOLDER}" && cd "$1" && pwd)
"$root/build/bin/fourfaces_bench" --benchmark_filter='BM_StudyLearners' --benchmark_format=json \
  --benchmark_out="$out/learners.json.txt" --benchmark_out_format=json | sed -n '/learners,/,/faces at 90/p'
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
for b in json.load(open(out + "/learners.json.txt"))["benchmarks"]:
    if b["name"].startswith("BM_StudyLearners/90/10/"):
        figures = {
            "study_ladder_reviews": (b["ladder_reviews"], "count"),
            "study_schedule_reviews": (b["schedule_reviews"], "count"),
            "study_4min_reviews": (b["four_minutes_reviews"], "count"),
            "study_ladder_recall": (100 * b["ladder_recall"], "%"),
            "study_schedule_recall": (100 * b["schedule_recall"], "%"),
            "study_4min_recall": (100 * b["four_minutes_recall"], "%"),
        }
        for name, (value, unit) in figures.items():
            open(f"{out}/{name}.figure", "w").write(f"{value:.1f} {unit}\n")
PY
