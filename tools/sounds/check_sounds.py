#!/usr/bin/env python3
"""Checks the shipped sounds: the MP3 files are what make_sounds.py writes
(twice over, byte for byte), they decode to their masters' exact length (so
the music loops without a gap), no master clips or clicks, the music loops
without a seam, and sounds.json lists them in the order the game expects.

    python3 tools/sounds/check_sounds.py      # exits 1 on any problem
"""
import json
import math
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

sys.dont_write_bytecode = True

import make_sounds  # noqa: E402
import music  # noqa: E402
from synth import RATE  # noqa: E402

SOUNDS = make_sounds.DEFAULT_OUT
# The 16-bit masters, synthesised afresh for the checks.
MASTERS = pathlib.Path(tempfile.mkdtemp(prefix="fourfaces-masters-"))
FULL_SCALE = 32767
MUSIC_SECONDS = (16.0, 24.0)
MUSIC_PEAK_DB = (-7.0, -5.0)
EFFECT_SECONDS = 0.6
FANFARE_SECONDS = (1.0, 1.4)
# Ends of an effect must be this close to silence (in 16-bit steps).
EDGE_LIMIT = 2

problems = []


def fail(msg):
    problems.append(msg)
    print("FAIL " + msg)


def read(path):
    with wave.open(str(path), "rb") as w:
        fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate())
        frames = w.readframes(w.getnframes())
    return fmt, list(struct.unpack("<%dh" % (len(frames) // 2), frames))


def db(v):
    return 20.0 * math.log10(max(v, 1) / FULL_SCALE)


def check_reproducible():
    script = str(pathlib.Path(__file__).with_name("make_sounds.py"))
    subprocess.run([sys.executable, script, "--wav", str(MASTERS)], check=True,
                   stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        for d in (a, b):
            subprocess.run([sys.executable, script, d], check=True, stdout=subprocess.DEVNULL)
        for name, _ in make_sounds.clips():
            clip = name + ".mp3"
            first = (pathlib.Path(a) / clip).read_bytes()
            if first != (pathlib.Path(b) / clip).read_bytes():
                fail("%s differs between two runs" % clip)
            shipped = SOUNDS / clip
            if not shipped.exists() or shipped.read_bytes() != first:
                fail("%s is missing or stale: run make_sounds.py" % shipped)
        for stale in sorted(SOUNDS.glob("*.wav")):
            fail("%s is no longer shipped: delete it" % stale)


def check_decoded(name):
    """The shipped MP3 gives back the master's samples count, no gap added."""
    if not (SOUNDS / (name + ".mp3")).exists():
        return  # already reported
    with tempfile.TemporaryDirectory() as d:
        out = pathlib.Path(d) / "decoded.wav"
        subprocess.run(["lame", "--quiet", "--decode", str(SOUNDS / (name + ".mp3")), str(out)],
                       check=True)
        fmt, s = read(out)
    want = read(MASTERS / (name + ".wav"))[1]
    if len(s) != len(want):
        fail("%s.mp3 decodes to %d samples, the master has %d" % (name, len(s), len(want)))
    kb = (SOUNDS / (name + ".mp3")).stat().st_size / 1024.0
    print("  mp3: %.1f KB, %d samples" % (kb, len(s)))


def check_table():
    table = json.loads((SOUNDS / "sounds.json").read_text())
    expected = [name for name, _ in make_sounds.clips()]
    if [e.get("name") for e in table] != expected:
        fail("sounds.json order is %s, want %s" % ([e.get("name") for e in table], expected))
    for e in table:
        name = e.get("name")
        if e.get("clip") != "%s.mp3" % name:
            fail("%s: clip %r" % (name, e.get("clip")))
        if not isinstance(e.get("volume"), (int, float)) or not 0 < e["volume"] <= 1:
            fail("%s: volume %r not in (0, 1]" % (name, e.get("volume")))
        if not isinstance(e.get("pitch"), (int, float)) or e["pitch"] <= 0:
            fail("%s: pitch %r" % (name, e.get("pitch")))
        if e.get("loop") is not (name == "music"):
            fail("%s: loop %r" % (name, e.get("loop")))


def check_clip(name):
    fmt, s = read(MASTERS / (name + ".wav"))
    if fmt != (1, 2, RATE):
        fail("%s: channels/bytes/rate %s" % (name, fmt))
    seconds = len(s) / RATE
    top = max(abs(x) for x in s)
    line = "%-11s %7.3f s  peak %6.2f dBFS  first %6d  last %6d" % (
        name, seconds, db(top), s[0], s[-1])
    if top >= FULL_SCALE:
        fail("%s clips" % name)
    if name == "music":
        check_loop(s, seconds, top)
        steps = [abs(s[i + 1] - s[i]) for i in range(len(s) - 1)]
        seam = abs(s[0] - s[-1])
        line += "  seam %d (median step %d, max %d)" % (
            seam, sorted(steps)[len(steps) // 2], max(steps))
    else:
        limit = FANFARE_SECONDS if name == "win2" else (0.01, EFFECT_SECONDS)
        if not limit[0] <= seconds <= limit[1]:
            fail("%s: %.3f s outside %s" % (name, seconds, limit))
        if abs(s[0]) > EDGE_LIMIT or abs(s[-1]) > EDGE_LIMIT:
            fail("%s: starts/ends at %d/%d, would click" % (name, s[0], s[-1]))
    print(line)


def check_loop(s, seconds, top):
    if not MUSIC_SECONDS[0] <= seconds <= MUSIC_SECONDS[1]:
        fail("music: %.3f s outside %s" % (seconds, MUSIC_SECONDS))
    if not MUSIC_PEAK_DB[0] <= db(top) <= MUSIC_PEAK_DB[1]:
        fail("music: peak %.2f dBFS outside %s" % (db(top), MUSIC_PEAK_DB))
    if len(s) % (4 * music.STEP):
        fail("music: %d samples is not a whole number of beats" % len(s))
    # A rising zero crossing sits exactly on the loop point.
    if not (s[-1] <= 0 <= s[0]):
        fail("music: loop point %d -> %d is not a rising zero crossing" % (s[-1], s[0]))
    # The jump over the seam must look like any other step in the signal.
    steps = sorted(abs(s[i + 1] - s[i]) for i in range(len(s) - 1))
    usual = steps[int(len(steps) * 0.99)]
    if abs(s[0] - s[-1]) > usual:
        fail("music: seam jump %d larger than 99%% of steps (%d)"
             % (abs(s[0] - s[-1]), usual))


def sox_stats(name):
    out = subprocess.run(["sox", str(MASTERS / (name + ".wav")), "-n", "stats"],
                         capture_output=True, text=True).stderr
    keep = [l.split()[-1] for l in out.splitlines()
            if l.startswith(("Pk lev dB", "RMS lev dB", "Length s"))]
    print("  sox: peak %s dB, RMS %s dB, length %s s" % tuple(keep))


def main():
    check_reproducible()
    check_table()
    for name, _ in make_sounds.clips():
        check_clip(name)
        check_decoded(name)
        if shutil.which("sox"):
            sox_stats(name)
    shutil.rmtree(MASTERS, ignore_errors=True)
    print("%d problem(s)" % len(problems) if problems else "sounds OK")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
