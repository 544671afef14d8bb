"""The game's short feedback sounds. Each builder returns a finished buffer:
shaped, faded at both ends (so it never clicks) and set to its peak level."""
import random

from synth import (bandpass_glide, buzz, decay, fall, glide, highpass, lowpass,
                   mallet, midi_hz, mix, noise, normalize, rise, samples,
                   silence)

SEED = 4

BELL = ((1, 1.0, 0.25), (2, 0.35, 0.12), (3, 0.12, 0.07), (4.16, 0.08, 0.04))
PLUCK = ((1, 1.0, 0.3), (2, 0.25, 0.1), (4, 0.1, 0.04))


def _finish(buf, dbfs, fade_in=0.002, fade_out=0.01):
    return normalize(fall(rise(buf, fade_in), fade_out), dbfs)


def clicksound():
    # A dry wooden tick: one short tone with a faint breath of noise on top.
    out = decay(glide(1500.0, 1350.0, 0.045, tau=0.01,
                      harmonics=((1, 1.0), (2.7, 0.35))), 0.007)
    air = decay(highpass(noise(random.Random(SEED), 0.045), 3000.0), 0.002)
    mix(out, air, gain=0.25)
    return _finish(out, -6.0, fade_in=0.0005, fade_out=0.005)


def dragsound():
    # Rises in pitch: the card is lifted off the table.
    out = glide(440.0, 880.0, 0.14, harmonics=((1, 1.0), (2, 0.18)))
    rise(out, 0.012)
    decay(out, 0.07)
    return _finish(out, -7.0, fade_in=0.012, fade_out=0.03)


def dropsound():
    # Falls in pitch with a tiny pop on top: the card lands.
    out = decay(glide(260.0, 90.0, 0.22, tau=0.03), 0.05)
    mix(out, decay(glide(700.0, 600.0, 0.05, tau=0.01), 0.01), gain=0.3)
    thud = decay(lowpass(lowpass(noise(random.Random(SEED + 1), 0.05), 900.0),
                         900.0), 0.008)
    mix(out, thud, gain=1.2)
    return _finish(out, -4.0, fade_in=0.002, fade_out=0.03)


def error():
    # Two low buzzes stepping down a fourth: unmistakably "no", not harsh.
    out = silence(0.5)
    for start, length, pitch in ((0.0, 0.2, 55), (0.22, 0.28, 50)):
        f = midi_hz(pitch)
        tone = buzz(f, length)
        mix(tone, buzz(f * 1.012, length), gain=0.7)  # slight beating = buzz
        lowpass(tone, 2500.0)
        fall(rise(tone, 0.006), 0.045)
        mix(out, tone, at=samples(start))
    return _finish(out, -8.0, fade_out=0.02)


def noterror():
    # Soft air sweeping down: the card slides back, nothing dramatic.
    out = bandpass_glide(noise(random.Random(SEED + 2), 0.4), 1800.0, 500.0,
                         damping=0.6)
    lowpass(out, 3500.0)  # keep the hiss out; only the sweep should be heard
    mix(out, glide(600.0, 350.0, 0.4), gain=0.02)
    # A swell rather than a hit: rise over a third, then ease out.
    rise(out, 0.13)
    fall(out, 0.27)
    return _finish(out, -9.0)


def win1():
    # Two bright bell strokes a fifth apart.
    out = silence(0.55)
    mix(out, mallet(midi_hz(84), BELL), at=0)
    mix(out, mallet(midi_hz(91), BELL), at=samples(0.07), gain=0.9)
    return _finish(out, -3.0, fade_in=0.001, fade_out=0.08)


def win2():
    # Rising arpeggio that blooms into a ringing major chord.
    out = silence(1.2)
    for k, pitch in enumerate((72, 76, 79, 84)):
        mix(out, mallet(midi_hz(pitch), PLUCK), at=samples(k * 0.09), gain=0.7)
    chord_at = samples(0.36)
    for pitch in (72, 76, 79, 84, 88):
        mix(out, mallet(midi_hz(pitch), ((1, 1.0, 0.6), (2, 0.3, 0.25),
                                         (3, 0.1, 0.12))), at=chord_at, gain=0.45)
    brass = buzz(midi_hz(60), 0.84, harmonics=6, tilt=1.6)
    mix(brass, buzz(midi_hz(67), 0.84, harmonics=6, tilt=1.6))
    decay(fall(rise(brass, 0.03), 0.3), 0.5)
    mix(out, brass, at=chord_at, gain=0.25)
    return _finish(out, -3.0, fade_in=0.001, fade_out=0.3)


# In the order the game's sound table lists them.
EFFECTS = [clicksound, dragsound, dropsound, error, noterror, win1, win2]
