#!/usr/bin/env python3
"""Writes the game's music and sound effects as 16-bit mono WAV files.

    python3 tools/sounds/make_sounds.py [OUTPUT_DIR]

OUTPUT_DIR defaults to content/sounds. Every run writes the same bytes.
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

import effects  # noqa: E402
import music  # noqa: E402
from synth import RATE, peak, write_wav  # noqa: E402

DEFAULT_OUT = pathlib.Path(__file__).resolve().parents[2] / "content" / "sounds"


def clips():
    """(name, builder) in the order of the game's sound table."""
    return [("music", music.build)] + [(f.__name__, f) for f in effects.EFFECTS]


def main(argv):
    out_dir = pathlib.Path(argv[1]) if len(argv) > 1 else DEFAULT_OUT
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, build in clips():
        buf = build()
        write_wav(out_dir / (name + ".wav"), buf)
        print("%-11s %6.3f s  peak %.3f" % (name, len(buf) / RATE, peak(buf)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
