"""Background tune: eight bars in C at 90 BPM, mallets over a plucked bass.

The loop is rendered circularly (tails of the last bar ring on into the first),
so the end joins the start with no seam when the game repeats it.
"""
import random

from synth import (RATE, decay, glide, highpass, lowpass, mallet, midi_hz, mix,
                   noise, normalize, rise, fall, bandpass_glide)

# A sixteenth at 90 BPM is exactly 3675 samples, so every onset falls on a
# whole sample and the loop length is a whole number of beats.
STEP = RATE * 60 // 90 // 4
BAR = 16 * STEP
BARS = 8
LENGTH = BARS * BAR

# (bass root, mallet voicing low to high) per bar: C Am F G | C Em F G7
CHORDS = [
    (48, (60, 64, 67)),
    (45, (57, 60, 64)),
    (41, (57, 60, 65)),
    (43, (59, 62, 67)),
    (48, (60, 64, 67)),
    (40, (59, 64, 67)),
    (41, (57, 60, 65)),
    (43, (59, 62, 65)),
]

# Eighth-note arpeggio, indices into the voicing plus its octave (3); the
# second phrase turns the shape round so the half-loop doesn't sound copied.
ARP_FIRST = (0, 1, 2, 1, 3, 1, 2, 1)
ARP_SECOND = (0, 2, 1, 2, 3, 2, 1, 2)

# Melody per bar as (beat, beats long, midi note).
MELODY = [
    [(0, 1.5, 76), (1.5, 0.5, 74), (2, 2, 72)],
    [(0, 1.5, 76), (1.5, 0.5, 79), (2, 2, 81)],
    [(0, 1.5, 81), (1.5, 0.5, 79), (2, 1, 77), (3, 1, 81)],
    [(0, 3, 79), (3, 1, 74)],
    [(0, 1.5, 76), (1.5, 0.5, 74), (2, 2, 72)],
    [(0, 1.5, 71), (1.5, 0.5, 72), (2, 2, 76)],
    [(0, 1, 77), (1, 1, 76), (2, 1, 72), (3, 1, 69)],
    [(0, 2, 74), (2, 1, 71), (3, 1, 74)],
]

# Bass per bar as (step, steps long, semitones above the root).
BASS = [(0, 5, 0), (6, 2, 0), (8, 5, 7), (14, 2, 0)]
# Bars that hand over to C walk up from B instead of repeating the root.
WALK_UP = {3: 47, 7: 47}

MARIMBA = ((1, 1.0, 0.38), (4, 0.16, 0.05), (9.9, 0.03, 0.012))
BELL = ((1, 1.0, 0.9), (2, 0.2, 0.35), (3, 0.06, 0.18), (4.2, 0.025, 0.07))
BASS_TONE = ((1, 1.0, 0.5), (2, 0.45, 0.25), (3, 0.18, 0.12))

SEED = 90


def _mallets():
    bus = [0.0] * LENGTH
    for bar, (_, voicing) in enumerate(CHORDS):
        tones = list(voicing) + [voicing[0] + 12]
        shape = ARP_FIRST if bar < 4 else ARP_SECOND
        for k, idx in enumerate(shape):
            accent = 1.0 if k == 0 else (0.8 if k % 2 == 0 else 0.62)
            note = mallet(midi_hz(tones[idx]), MARIMBA, attack=0.003, longest=1.4)
            mix(bus, note, bar * BAR + k * 2 * STEP, 0.16 * accent, wrap=True)
        for beat, beats, pitch in MELODY[bar]:
            note = mallet(midi_hz(pitch), BELL, attack=0.008,
                          length=beats * 4 * STEP / RATE - 0.02, release=0.25)
            mix(bus, note, bar * BAR + int(beat * 4 * STEP), 0.3, wrap=True)
    return _echo(bus, delay=3 * STEP, taps=(0.24, 0.07, 0.02))


def _echo(bus, delay, taps):
    out = list(bus)
    n = len(bus)
    for k, g in enumerate(taps, start=1):
        shift = k * delay
        for i in range(n):
            out[i] += g * bus[(i - shift) % n]
    return out


def _bass():
    bus = [0.0] * LENGTH
    for bar, (root, _) in enumerate(CHORDS):
        for step, steps, interval in BASS:
            pitch = root + interval
            if step == 14 and bar in WALK_UP:
                pitch = WALK_UP[bar]
            note = mallet(midi_hz(pitch), BASS_TONE, attack=0.006,
                          length=steps * STEP / RATE - 0.03, release=0.06)
            mix(bus, note, bar * BAR + step * STEP, 0.36, wrap=True)
    return bus


def _kick():
    hit = decay(glide(120.0, 48.0, 0.3, tau=0.03), 0.09)
    return fall(rise(hit, 0.001), 0.02)


def _shaker(rng):
    hit = lowpass(highpass(noise(rng, 0.07), 5000.0), 8000.0)
    return fall(decay(rise(hit, 0.002), 0.018), 0.01)


def _snap(rng):
    body = bandpass_glide(noise(rng, 0.12), 1900.0, 1400.0, damping=0.9)
    tone = decay(glide(900.0, 700.0, 0.12, tau=0.02), 0.015)
    hit = [0.6 * a + 0.4 * b for a, b in zip(body, tone)]
    return fall(decay(rise(hit, 0.001), 0.03), 0.02)


def _drums():
    rng = random.Random(SEED)
    bus = [0.0] * LENGTH
    kick = _kick()
    for bar in range(BARS):
        start = bar * BAR
        for step in (0, 8):
            mix(bus, kick, start + step * STEP, 0.5, wrap=True)
        for step in (4, 12):
            mix(bus, _snap(rng), start + step * STEP, 0.11, wrap=True)
        for step in range(0, 16, 2):
            mix(bus, _shaker(rng), start + step * STEP,
                0.16 if step % 4 == 2 else 0.09, wrap=True)
    return bus


def _start_at_zero_crossing(buf, search=400):
    """Rotates the loop a few samples back so it starts on a rising zero
    crossing: the file then also ends right on the other side of it. The loop
    length, and so the beat grid across repeats, stays the same."""
    n = len(buf)
    best, best_cost = 0, None
    for i in range(-search, 1):
        a, b = buf[(i - 1) % n], buf[i % n]
        if a < 0.0 <= b:
            cost = abs(a) + abs(b)
            if best_cost is None or cost < best_cost:
                best, best_cost = i, cost
    k = best % n
    return buf[k:] + buf[:k]


def build():
    out = [0.0] * LENGTH
    mix(out, _mallets())
    mix(out, _bass())
    mix(out, _drums())
    normalize(out, -6.0)
    return _start_at_zero_crossing(out)
