"""Small additive synth the game's sounds are built from.

Buffers are plain lists of floats in [-1, 1] at RATE. Only IEEE arithmetic and
math.sin/exp/cos are used, so the same input gives the same bytes every run.
"""
import math
import struct
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi
# Partials above this would alias back into the audible band.
PARTIAL_LIMIT = 0.45 * RATE


def samples(seconds):
    return int(round(seconds * RATE))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def silence(seconds):
    return [0.0] * samples(seconds)


def rise(buf, seconds):
    """Raised-cosine fade-in, so a sound never starts with a step."""
    n = min(len(buf), samples(seconds))
    for i in range(n):
        buf[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)
    return buf


def fall(buf, seconds, end=None):
    """Raised-cosine fade reaching zero at `end` (default: the last sample)."""
    end = len(buf) - 1 if end is None else min(end, len(buf) - 1)
    n = max(1, samples(seconds))
    start = max(0, end - n)
    for i in range(start, end + 1):
        buf[i] *= 0.5 + 0.5 * math.cos(math.pi * (i - start) / (end - start or 1))
    for i in range(end + 1, len(buf)):
        buf[i] = 0.0
    return buf


def decay(buf, tau):
    k = math.exp(-1.0 / (tau * RATE))
    e = 1.0
    for i in range(len(buf)):
        buf[i] *= e
        e *= k
    return buf


def mallet(freq, partials, attack=0.002, length=None, release=0.05, longest=2.0):
    """A struck tone: each partial (ratio, amp, tau) rings down on its own.

    With `length` the note is damped after that many seconds; without it the
    tone rings until it is 80 dB down (capped at `longest`).
    """
    usable = [p for p in partials if freq * p[0] < PARTIAL_LIMIT]
    ring = max(tau for _, _, tau in usable) * math.log(1e4)
    total = min(ring, longest)
    if length is not None:
        total = min(total, length + release)
    out = [0.0] * samples(total)
    for ratio, amp, tau in usable:
        w = TWO_PI * freq * ratio / RATE
        k = math.exp(-1.0 / (tau * RATE))
        e = amp
        for i in range(len(out)):
            out[i] += e * math.sin(w * i)
            e *= k
    rise(out, attack)
    return fall(out, release if length is not None else 0.01)


def glide(f0, f1, seconds, tau=None, harmonics=((1, 1.0),)):
    """Oscillator gliding from f0 to f1; exponentially with time constant
    `tau`, or evenly in pitch over the whole length when tau is None."""
    n = samples(seconds)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        if tau is None:
            f = f0 * (f1 / f0) ** (i / n)
        else:
            f = f1 + (f0 - f1) * math.exp(-i / (tau * RATE))
        out[i] = sum(a * math.sin(h * phase) for h, a in harmonics
                     if f * h < PARTIAL_LIMIT)
        phase += TWO_PI * f / RATE
    return out


def buzz(freq, seconds, harmonics=12, tilt=1.2):
    """Band-limited sawtooth-like tone; `tilt` softens the upper harmonics."""
    return glide(freq, freq, seconds, tau=1.0,
                 harmonics=[(h, 1.0 / h ** tilt) for h in range(1, harmonics + 1)])


def noise(rng, seconds):
    return [rng.random() * 2.0 - 1.0 for _ in range(samples(seconds))]


def lowpass(buf, cutoff):
    a = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    y = 0.0
    for i, x in enumerate(buf):
        y += a * (x - y)
        buf[i] = y
    return buf


def highpass(buf, cutoff):
    low = lowpass(list(buf), cutoff)
    for i in range(len(buf)):
        buf[i] -= low[i]
    return buf


def bandpass_glide(buf, f0, f1, damping=0.7):
    """State-variable band-pass whose centre glides evenly in pitch f0 -> f1."""
    low = band = 0.0
    n = len(buf)
    for i, x in enumerate(buf):
        fc = f0 * (f1 / f0) ** (i / n)
        f = 2.0 * math.sin(math.pi * fc / RATE)
        low += f * band
        high = x - low - damping * band
        band += f * high
        buf[i] = band
    return buf


def mix(dest, src, at=0, gain=1.0, wrap=False):
    """Adds src into dest from sample `at`; with wrap, what runs past the end
    continues from the start (used for loops)."""
    n = len(dest)
    for i, x in enumerate(src):
        j = at + i
        if wrap:
            dest[j % n] += gain * x
        elif j < n:
            dest[j] += gain * x
    return dest


def peak(buf):
    return max(abs(x) for x in buf)


def normalize(buf, dbfs):
    g = 10.0 ** (dbfs / 20.0) / peak(buf)
    for i in range(len(buf)):
        buf[i] *= g
    return buf


def write_wav(path, buf):
    """16-bit mono PCM. Refuses to clip rather than silently squaring tops."""
    ints = []
    for x in buf:
        v = int(round(x * 32767.0))
        if v > 32767 or v < -32767:
            raise ValueError("%s would clip (sample %f)" % (path, x))
        ints.append(v)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(ints), *ints))
