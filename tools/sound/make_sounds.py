#!/usr/bin/env python3
"""Synthesises the game's short interface sounds into assets/sounds/.

    python3 tools/sound/make_sounds.py            write every .wav of the SOUNDS table
    python3 tools/sound/make_sounds.py --check    print and check length, peak, loudness and DC
    python3 tools/sound/make_sounds.py --out DIR  write somewhere else

The three interface sounds are soft pitched "pops": a sine whose pitch falls quickly, one
inharmonic overtone and a very short burst of filtered noise for the tap of the attack, under a
fast raised-cosine attack, an exponential decay and a short fade to silence. The two answer
sounds are short runs of bell-like notes (a sine with two soft harmonics, each note with its own
attack and decay): rising for a right word, falling and low for a wrong one. Everything is
computed from fixed numbers (the noise comes from a seeded linear congruential generator), so
the same script always writes the same bytes. Output: 16-bit PCM, mono, 44.1 kHz.
"""

import argparse
import math
import os
import struct
import sys
import wave
from dataclasses import dataclass

RATE = 44100
FULL_SCALE = 32767


@dataclass(frozen=True)
class Pop:
    name: str
    length_ms: float
    start_hz: float  # pitch at the attack
    end_hz: float  # pitch the glide settles on
    glide_ms: float  # time constant of the pitch fall
    decay_ms: float  # time constant of the body's loudness decay
    overtone_ratio: float  # overtone frequency as a multiple of the body's
    overtone_gain: float
    overtone_decay_ms: float
    noise_gain: float
    peak: float  # target peak, as a fraction of full scale


@dataclass(frozen=True)
class Note:
    start_ms: float
    hz: float
    gain: float


@dataclass(frozen=True)
class Notes:
    name: str
    length_ms: float
    notes: tuple  # of Note
    decay_ms: float  # time constant of each note's loudness decay
    harmonics: tuple  # gains of the 2nd, 3rd... partials against the fundamental
    peak: float  # target peak, as a fraction of full scale


POPS = [
    # Button click: the fullest of the three, a warm wooden pop.
    Pop("click", 50, 1500, 620, 6.0, 9.0, 2.63, 0.28, 4.0, 0.16, 0.70),
    # Touching a board cell: lighter and higher, quieter so a long drag never tires the ear.
    Pop("cell_touch", 40, 2200, 1300, 5.0, 6.5, 2.41, 0.16, 3.0, 0.10, 0.42),
    # Touching a text: a low, muted tap, the softest.
    Pop("txt_touch", 40, 900, 480, 7.0, 7.5, 2.76, 0.12, 3.5, 0.08, 0.35),
]

NOTE_RUNS = [
    # A right word: three quick rising notes of a major chord (C6, E6, G6), bright and short.
    Notes("right", 320, (Note(0, 1046.5, 1.0), Note(70, 1318.5, 0.9), Note(140, 1568.0, 0.85)),
          60.0, (0.18, 0.06), 0.38),
    # A wrong word: two soft low notes falling a minor third (G3, E3), muted, no bright partials.
    Notes("wrong", 300, (Note(0, 196.0, 1.0), Note(110, 164.8, 0.9)), 70.0, (0.30, 0.10), 0.36),
]

SOUNDS = POPS + NOTE_RUNS

# The loudest any sound may be, as (peak, RMS over its whole length): the click's own.
CLICK = "click"

ATTACK_MS = 1.2
FADE_MS = 8.0


def lcg_noise(seed):
    """Endless uniform noise in [-1, 1) from a 32-bit linear congruential generator."""
    state = seed & 0xFFFFFFFF
    while True:
        state = (1664525 * state + 1013904223) & 0xFFFFFFFF
        yield state / 2147483648.0 - 1.0


def envelope_window(n, i):
    """Raised-cosine attack and fade-out: 0 at both ends, 1 in between."""
    attack = ATTACK_MS * RATE / 1000.0
    fade = FADE_MS * RATE / 1000.0
    w = 1.0
    if i < attack:
        w *= 0.5 - 0.5 * math.cos(math.pi * i / attack)
    if i > n - 1 - fade:
        w *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / fade)
    return max(w, 0.0)


def finish(samples, window, peak):
    """Takes out the DC component along the window's shape, so both ends stay at exact zero,
    and scales to the target peak."""
    dc = sum(samples) / sum(window)
    samples = [s - dc * w for s, w in zip(samples, window)]
    scale = peak / max(abs(s) for s in samples)
    return [int(round(s * scale * FULL_SCALE)) for s in samples]


def synthesise_notes(run):
    n = int(round(run.length_ms * RATE / 1000.0))
    attack = 3.0 * RATE / 1000.0
    samples = []
    window = []
    for i in range(n):
        value = 0.0
        for note in run.notes:
            local = i - note.start_ms * RATE / 1000.0
            if local < 0:
                continue
            local_ms = 1000.0 * local / RATE
            rise = 0.5 - 0.5 * math.cos(math.pi * local / attack) if local < attack else 1.0
            body = math.sin(2.0 * math.pi * note.hz * local / RATE)
            for k, gain in enumerate(run.harmonics, start=2):
                body += gain * math.sin(2.0 * math.pi * note.hz * k * local / RATE)
            value += note.gain * rise * body * math.exp(-local_ms / run.decay_ms)
        w = envelope_window(n, i)
        samples.append(w * value)
        window.append(w)
    return finish(samples, window, run.peak)


def synthesise(pop, seed):
    if isinstance(pop, Notes):
        return synthesise_notes(pop)
    n = int(round(pop.length_ms * RATE / 1000.0))
    noise = lcg_noise(seed)
    low = 0.0
    phase = 0.0
    over_phase = 0.0
    samples = []
    window = []
    for i in range(n):
        t_ms = 1000.0 * i / RATE
        hz = pop.end_hz + (pop.start_hz - pop.end_hz) * math.exp(-t_ms / pop.glide_ms)
        phase += 2.0 * math.pi * hz / RATE
        over_phase += 2.0 * math.pi * hz * pop.overtone_ratio / RATE
        body = math.sin(phase) * math.exp(-t_ms / pop.decay_ms)
        over = pop.overtone_gain * math.sin(over_phase) * math.exp(-t_ms / pop.overtone_decay_ms)
        # One-pole low-pass takes the hiss off the noise; it is only there for the first ms.
        low += 0.35 * (next(noise) - low)
        tap = pop.noise_gain * low * math.exp(-t_ms / 1.0)
        w = envelope_window(n, i)
        samples.append(w * (body + over + tap))
        window.append(w)
    return finish(samples, window, pop.peak)


def write_wav(path, pcm):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(pcm), *pcm))


def read_wav(path):
    with wave.open(path, "rb") as src:
        params = (src.getnchannels(), src.getsampwidth(), src.getframerate())
        frames = src.readframes(src.getnframes())
    if params != (1, 2, RATE):
        raise ValueError(
            "%s: expected mono 16-bit %d Hz, got %d channel(s), %d byte(s), %d Hz"
            % ((path, RATE) + params)
        )
    return list(struct.unpack("<%dh" % (len(frames) // 2), frames))


def length_bounds(sound):
    """The length a sound of its kind must have, in ms: a pop is a tap, a note run a phrase."""
    return (30.0, 70.0) if isinstance(sound, Pop) else (150.0, 450.0)


def rms(pcm):
    return math.sqrt(sum(s * s for s in pcm) / len(pcm)) / FULL_SCALE


def check(directory):
    """Prints length, peak, RMS and DC of each sound; returns False when one is out of bounds.
    No sound may be louder than the click, by peak or by RMS."""
    ok = True
    loaded = {}
    for sound in SOUNDS:
        path = os.path.join(directory, sound.name + ".wav")
        try:
            loaded[sound.name] = read_wav(path)
        except (OSError, EOFError, wave.Error, ValueError) as err:
            print("BAD %s: %s" % (path, err))
            ok = False
    click = loaded.get(CLICK)
    click_peak = max(abs(s) for s in click) / FULL_SCALE if click else 0.0
    click_rms = rms(click) if click else 0.0
    for sound in SOUNDS:
        pcm = loaded.get(sound.name)
        if pcm is None:
            continue
        length_ms = 1000.0 * len(pcm) / RATE
        peak = max(abs(s) for s in pcm) / FULL_SCALE
        loudness = rms(pcm)
        dc = sum(pcm) / len(pcm) / FULL_SCALE
        clipped = sum(1 for s in pcm if abs(s) >= FULL_SCALE)
        low, high = length_bounds(sound)
        problems = []
        if not low <= length_ms <= high:
            problems.append("length outside %d-%d ms" % (low, high))
        if peak >= 0.99 or clipped:
            problems.append("clipping")
        if click and (peak > click_peak or loudness > click_rms):
            problems.append("louder than the click")
        if abs(dc) > 1e-3:
            problems.append("DC offset")
        if pcm[0] != 0 or pcm[-1] != 0:
            problems.append("does not start and end at zero")
        ok = ok and not problems
        print(
            "%-4s %-16s %6.1f ms  %5d frames  peak %.3f (%.1f dBFS)  RMS %.3f  DC %+.6f  %s"
            % (
                "ok" if not problems else "BAD",
                sound.name + ".wav",
                length_ms,
                len(pcm),
                peak,
                20 * math.log10(peak) if peak > 0 else float("-inf"),
                loudness,
                dc,
                ", ".join(problems),
            )
        )
    return ok


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "sounds"))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder for the .wav files")
    parser.add_argument("--check", action="store_true", help="check the files instead of writing")
    args = parser.parse_args()
    if args.check:
        return 0 if check(args.out) else 1
    os.makedirs(args.out, exist_ok=True)
    for seed, pop in enumerate(SOUNDS, start=1):
        path = os.path.join(args.out, pop.name + ".wav")
        write_wav(path, synthesise(pop, seed))
        print("wrote %s" % path)
    return 0 if check(args.out) else 1


if __name__ == "__main__":
    sys.exit(main())
