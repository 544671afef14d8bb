#!/usr/bin/env python3
"""Prints one table of every benchmark figure beside its budget.

Reads Google Benchmark JSON files and extra figures (bench/*.sh write
NAME.figure files holding "value unit") from the folder given."""
import glob
import json
import os
import platform
import sys
import datetime

# name -> (label, budget value, unit)
BUDGETS = {
    "BM_Quizgen": ("one Quizgen deal", 2000, "ns"),
    "BM_IdleFrame": ("idle frame of the game scene", 2000, "ns"),
    "BM_FrameWhileDragging": ("frame with a drag in progress", 5000, "ns"),
    "BM_WriteIntKoins": ("WriteInt", 50, "ns"),
    "BM_ContentLoad": ("load and check the shipped content", 30_000_000, "ns"),
    "BM_StudyDeal/240": ("study deal, pack of 240", 100_000, "ns"),
    "BM_StudyDeal/2000": ("study deal, pack of 2,000", 500_000, "ns"),
    "BM_StudyDeal/12000": ("study deal, pack of 12,000", 2_000_000, "ns"),
    "BM_StudySave/240": ("study file save (synced replace), 240 faces", 16_700_000, "ns"),
    "BM_StudySave/2000": ("study file save, 2,000 faces and their log", 16_700_000, "ns"),
    "BM_StudySave/12000": ("study file save, 12,000 faces and their log", 16_700_000, "ns"),
    "BM_PackExport240": ("export a 240-face pack as a zip", 500, "ms"),
    "BM_PackImport240": ("import a 240-face pack zip, checked", 500, "ms"),
    "BM_ImportLongestFrame": ("longest frame, 1 GB zip importing", 50, "ms"),
    # The page's share of a frame, measured natively: a phone 4x slower stays under 50 ms.
    "BM_ImportLongestStep": ("longest 4 MB step of a 1 GB import", 12.5, "ms"),
    "BM_ImportLongestStepManyFaces": ("longest 4 MB step, import of 6,000 small faces", 12.5, "ms"),
    "cold_start": ("cold start to first game frame", 150, "ms"),
    "peak_rss": ("peak RSS with the sample pack", 60, "MB"),
    "board_draw": ("draw one board frame (software)", 4, "ms"),
    "board_play": ("CPU per frame, board playing (software)", 2, "ms"),
    "idle_cpu": ("still menu over 10 s, share of a core", 2, "%"),
    "quit_exit": ("Quit button to process exit", 200, "ms"),
    "close_exit": ("window close (quit event) to exit", 200, "ms"),
    "package_size": ("Debian package size", 10, "MB"),
    "install_first_frame": ("unpack package to first frame", 2000, "ms"),
    "web_bundle": ("web wasm + js gzipped", 400, "KB"),
    "web_first_frame": ("web first interactive frame", 1000, "ms"),
    "web_drag_frame": ("web slowest frame while dragging", 16.7, "ms"),
    "web_transfer_menu": ("web transfer before the menu", 600, "KB"),
    "web_drag_p95": ("web drag p95 in vsyncs, slow phone (CPU 4x)", 16.7, "ms"),
    "web_drag_late": ("web drag frames that missed a vsync", 5, "%"),
    "web_board_change_max": ("web board change max, slow phone", 50, "ms"),
    "web_menu_cpu": ("web menu, share of one core", 2, "%"),
    "web_still_menu_cpu": ("web still menu (no offer), share of one core", 2, "%"),
    "web_start_longest_step": ("web start, longest step, slow phone", 50, "ms"),
    "web_start_longest_task": ("web start, longest task, slow phone", 100, "ms"),
    "lighthouse_tbt": ("Lighthouse total blocking time", 200, "ms"),
    "lighthouse_lcp": ("Lighthouse largest contentful paint", 2500, "ms"),
    "axe_violations": ("axe-core violations", 0, "count"),
    "slow_frames": ("desktop frames over 4 ms, boards changing", 1, "%"),
    "pack_12000_build": ("pack of 12,000 photos: build, 6 jobs", 60, "s"),
    "pack_12000_build_mem": ("pack of 12,000 photos: builder peak", 300, "MB"),
    "pack_240_picture": ("pack picture, average of 240", 30, "KB"),
    "pack_12000_picture": ("pack picture, average of 12,000", 30, "KB"),
    "web_pack_build_25": ("web: build a pack of 25 photos, CPU 4x", 30, "s"),
    "web_pack_build_240": ("web: build a pack of 240 photos, CPU 4x", 300, "s"),
    "web_pack_start_requests_12000": ("web ?pack= of 12,000: pack requests to menu", 1, "count"),
    "web_face_grid_2000": ("web: first page of 2,000 faces, CPU 4x", 500, "ms"),
}
# Figures that must reach their budget rather than stay under it.
AT_LEAST = {
    "lighthouse_performance": ("Lighthouse Performance (mobile)", 95, "score"),
    "lighthouse_accessibility": ("Lighthouse Accessibility", 95, "score"),
    "lighthouse_best_practices": ("Lighthouse Best Practices", 95, "score"),
}


# How a benchmark was run, which Google Benchmark appends to its name
# ("board_draw/min_time:0.500", "cold_start/iterations:10/manual_time"): not
# part of what it measures, unlike its arguments ("BM_StudyDeal/240").
RUN_OPTIONS = ("real_time", "process_time", "manual_time")


def figure_name(name):
    parts = name.split("/")
    return "/".join([parts[0]] + [p for p in parts[1:] if ":" not in p and p not in RUN_OPTIONS])


def read_figures(folder):
    """Every figure in the folder: name -> (value, unit). A benchmark keeps
    its whole name, arguments included ("BM_StudyDeal/240")."""
    figures = {}
    for f in sorted(glob.glob(os.path.join(folder, "*.json"))):
        try:
            data = json.load(open(f))
        except (OSError, ValueError):
            continue
        # Other tools' JSON lies beside (lists of requests, timings): only a
        # Google Benchmark file has its list of benchmarks.
        if not isinstance(data, dict):
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" or b.get("error_occurred") or "real_time" not in b:
                continue
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}.get(b.get("time_unit", "ns"), 1)
            figures[figure_name(b["name"])] = (b["real_time"] * scale, "ns")
    for f in glob.glob(os.path.join(folder, "*.figure")):
        name = os.path.splitext(os.path.basename(f))[0]
        value, unit = open(f).read().split()[:2]
        figures[name] = (float(value), unit)
    return figures


def main(folder, require=None):
    figures = read_figures(folder)
    print()
    print(f"Four Faces benchmarks, {datetime.date.today()}, {platform.node()} "
          f"({os.cpu_count()} cores, {platform.machine()})")
    print(f"{'figure':40} {'measured':>14} {'budget':>10}  verdict")
    for key, (label, budget, unit) in BUDGETS.items():
        if key not in figures:
            print(f"{label:40} {'not measured':>14} {budget:>8} {unit}")
            continue
        value, vunit = figures[key]
        if vunit == "ns" and unit != "ns":
            value = value / 1e6 if unit == "ms" else value
        ok = "ok" if value <= budget else "OVER"
        print(f"{label:40} {value:>11.1f} {unit:>2} {budget:>8} {unit}  {ok}")
    for key, (label, budget, unit) in AT_LEAST.items():
        if key not in figures:
            print(f"{label:40} {'not measured':>14} {budget:>8} {unit}")
            continue
        value = figures[key][0]
        ok = "ok" if value >= budget else "UNDER"
        print(f"{label:40} {value:>11.1f} {unit:>2} {budget:>8} {unit}  {ok}")
    others = sorted(k for k in figures if k not in BUDGETS and k not in AT_LEAST)
    for k in others:
        value, unit = figures[k]
        print(f"{k:40} {value:>11.1f} {unit:>2}")
    # --require PREFIX: every budgeted figure whose name starts so must have
    # been measured (the short run that the tests make of the benchmarks).
    if require is not None:
        missing = [k for k in list(BUDGETS) + list(AT_LEAST) if k.startswith(require) and k not in figures]
        if missing:
            print(f"not measured: {', '.join(missing)}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    args = sys.argv[1:]
    require = None
    if "--require" in args:
        i = args.index("--require")
        if i + 1 >= len(args):
            sys.exit("usage: bench_table.py [FOLDER] [--require PREFIX]")
        require = args[i + 1]
        del args[i:i + 2]
    sys.exit(main(args[0] if args else "build/bench", require))
