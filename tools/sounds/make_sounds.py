#!/usr/bin/env python3
"""Writes the game's music and sound effects.

    python3 tools/sounds/make_sounds.py [OUTPUT_DIR]         # MP3, as shipped
    python3 tools/sounds/make_sounds.py --wav OUTPUT_DIR     # the 16-bit masters

OUTPUT_DIR defaults to content/sounds. The clips are synthesised as 16-bit
mono WAV masters and shipped as MP3 (LAME, VBR quality 5, mono): the one
compressed format every browser's Web Audio decodes and SDL_mixer plays, at
about a seventh of the WAV size. Every run writes the same bytes.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

import effects  # noqa: E402
import music  # noqa: E402
from synth import RATE, peak, write_wav  # noqa: E402

DEFAULT_OUT = pathlib.Path(__file__).resolve().parents[2] / "content" / "sounds"
# LAME keeps its encoder delay and padding in the first frame's tag, so
# decoders that read it (browsers, mpg123) give back the master's exact
# length and the music loops without a gap.
LAME = ["lame", "--quiet", "--noreplaygain", "-V", "5", "-m", "m"]


def clips():
    """(name, builder) in the order of the game's sound table."""
    return [("music", music.build)] + [(f.__name__, f) for f in effects.EFFECTS]


def write_masters(out_dir):
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, build in clips():
        buf = build()
        write_wav(out_dir / (name + ".wav"), buf)
        print("%-11s %6.3f s  peak %.3f" % (name, len(buf) / RATE, peak(buf)))


def encode(wav, mp3):
    if not shutil.which("lame"):
        raise SystemExit("lame is missing: apt-get install lame")
    subprocess.run(LAME + [str(wav), str(mp3)], check=True)


def main(argv):
    if len(argv) > 2 and argv[1] == "--wav":
        write_masters(pathlib.Path(argv[2]))
        return 0
    out_dir = pathlib.Path(argv[1]) if len(argv) > 1 else DEFAULT_OUT
    out_dir.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        write_masters(pathlib.Path(tmp))
        for name, _ in clips():
            encode(pathlib.Path(tmp) / (name + ".wav"), out_dir / (name + ".mp3"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
