#!/usr/bin/env python3
"""Synthesises the game's sound effects into content/Sounds/<Name>.wav.

Every sound is built from a few oscillators, noise and filters, with a fixed random seed per
sound, so a run always writes the same files (mono, 16-bit, 22050 Hz). The kill-streak
voices are spoken by espeak-ng, when it is installed, over a short synth stinger; without it
the stinger plays alone.

    python3 tools/sounds/generate.py              # writes content/Sounds/
    python3 tools/sounds/generate.py --out DIR    # somewhere else
    python3 tools/sounds/generate.py --only Clock Bomb
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

SR = 22050
TAU = 2.0 * math.pi
PEAK = 0.8  # normalised peak, about -2 dBFS, so mixed sounds leave headroom


# ---- building blocks ---------------------------------------------------------------------


def frames(seconds):
    return int(round(seconds * SR))


def silence(seconds):
    return [0.0] * frames(seconds)


def osc(freq, seconds, shape="sine", freq_end=None, vibrato=0.0, vibrato_rate=5.0, phase=0.0):
    """An oscillator; the pitch glides exponentially to freq_end. vibrato is in semitones."""
    n = frames(seconds)
    out = [0.0] * n
    f_end = freq if freq_end is None else freq_end
    ratio = f_end / freq
    ph = phase
    for i in range(n):
        t = i / SR
        f = freq * ratio ** (i / max(n - 1, 1))
        if vibrato:
            f *= 2.0 ** (vibrato * math.sin(TAU * vibrato_rate * t) / 12.0)
        ph += TAU * f / SR
        if shape == "sine":
            v = math.sin(ph)
        elif shape == "triangle":
            v = 2.0 / math.pi * math.asin(math.sin(ph))
        elif shape == "square":  # soft-edged, fewer harsh harmonics than a true square
            v = math.tanh(4.0 * math.sin(ph))
        elif shape == "saw":
            v = 2.0 * ((ph / TAU) % 1.0) - 1.0
        else:
            raise ValueError(shape)
        out[i] = v
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def decay(sig, tau, attack=0.002):
    """Exponential decay with time constant tau (seconds) after a short linear attack."""
    a = max(1, frames(attack))
    out = []
    for i, v in enumerate(sig):
        t = i / SR
        g = math.exp(-t / tau) * (i / a if i < a else 1.0)
        out.append(v * g)
    return out


def adsr(sig, attack, decay_s, sustain, release):
    n = len(sig)
    a, d, r = frames(attack), frames(decay_s), frames(release)
    out = []
    for i, v in enumerate(sig):
        if i < a:
            g = i / max(a, 1)
        elif i < a + d:
            g = 1.0 - (1.0 - sustain) * (i - a) / max(d, 1)
        else:
            g = sustain
        if i >= n - r:
            g *= (n - i) / max(r, 1)
        out.append(v * g)
    return out


def lowpass(sig, cutoff, cutoff_end=None, passes=1):
    """One-pole low-pass; the cutoff (Hz) can glide linearly."""
    c_end = cutoff if cutoff_end is None else cutoff_end
    out = list(sig)
    n = len(sig)
    for _ in range(passes):
        y = 0.0
        for i in range(n):
            c = cutoff + (c_end - cutoff) * i / max(n - 1, 1)
            k = 1.0 - math.exp(-TAU * c / SR)
            y += k * (out[i] - y)
            out[i] = y
    return out


def highpass(sig, cutoff):
    low = lowpass(sig, cutoff)
    return [a - b for a, b in zip(sig, low)]


def bandpass(sig, freq, q, freq_end=None):
    """Resonant band-pass (a biquad); the centre (Hz) can glide exponentially."""
    f_end = freq if freq_end is None else freq_end
    n = len(sig)
    out = [0.0] * n
    x1 = x2 = y1 = y2 = 0.0
    for i in range(n):
        f = freq * (f_end / freq) ** (i / max(n - 1, 1))
        w0 = TAU * min(f, SR * 0.45) / SR
        alpha = math.sin(w0) / (2.0 * q)
        a0 = 1.0 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2.0 * math.cos(w0) / a0, (1.0 - alpha) / a0
        x = sig[i]
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[i] = y
    return out


def gain(sig, g):
    return [v * g for v in sig]


def mix(length, *parts):
    """Sums (offset seconds, signal, gain) parts into a buffer of `length` seconds."""
    out = [0.0] * frames(length)
    for offset, sig, g in parts:
        start = frames(offset)
        for i, v in enumerate(sig):
            j = start + i
            if j >= len(out):
                break
            out[j] += v * g
    return out


def saturate(sig, drive):
    return [math.tanh(v * drive) / math.tanh(drive) for v in sig]


def echo(sig, delay_s, feedback, taps=3):
    out = list(sig)
    d = frames(delay_s)
    for k in range(1, taps + 1):
        g = feedback**k
        for i in range(len(sig) - d * k):
            out[i + d * k] += sig[i] * g
    return out


def fade(sig, fade_in=0.002, fade_out=0.01):
    n = len(sig)
    a, r = frames(fade_in), frames(fade_out)
    out = list(sig)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(r, n)):
        out[n - 1 - i] *= i / r
    return out


def normalise(sig, peak=PEAK):
    top = max((abs(v) for v in sig), default=0.0)
    return sig if top == 0 else [v * peak / top for v in sig]


def note(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2.0 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def bell(freq, seconds, tau, partials=((1.0, 1.0), (2.0, 0.35), (3.01, 0.15))):
    parts = [(0.0, decay(osc(freq * m, seconds), tau / (1 + m * 0.5)), g) for m, g in partials]
    return mix(seconds, *parts)


# ---- the sounds --------------------------------------------------------------------------


def ui(rng):
    blip = decay(osc(1250, 0.1, "sine", 950), 0.03)
    body = decay(osc(625, 0.1, "triangle", 475), 0.02)
    click = decay(highpass(noise(0.01, rng), 3000), 0.002, 0.0005)
    return mix(0.1, (0, blip, 1.0), (0, body, 0.4), (0, click, 0.3))


def clock(rng):
    # One second: a tick on the beat and a lower tock half-way, both dying out well before
    # the loop point, so the count-down loops without a seam.
    def knock(freq):
        tone = mix(0.08, (0, decay(osc(freq, 0.08), 0.012), 1.0), (0, decay(osc(freq * 1.63, 0.08), 0.008), 0.5))
        click = decay(bandpass(noise(0.02, rng), freq * 2, 4), 0.003, 0.0005)
        return mix(0.08, (0, tone, 1.0), (0, click, 0.6))

    out = mix(1.0, (0.0, knock(2100), 1.0), (0.5, knock(1500), 0.85))
    out[0] = 0.0
    return out


def collect_money(rng):
    first = adsr(osc(note("B5"), 0.08, "square"), 0.002, 0.02, 0.6, 0.01)
    second = decay(osc(note("E6"), 0.4, "square"), 0.12)
    shine = decay(osc(note("E7"), 0.4), 0.06)
    return mix(0.45, (0, first, 0.6), (0.07, second, 0.6), (0.07, shine, 0.15))


def win(rng):
    step = 0.11
    parts = []
    for i, n_ in enumerate(["C5", "E5", "G5"]):
        f = note(n_)
        tone = adsr(mix(0.14, (0, osc(f, 0.14, "square"), 0.5), (0, osc(f * 2, 0.14), 0.2)), 0.005, 0.05, 0.6, 0.03)
        parts.append((i * step, tone, 0.8))
    chord_at = 3 * step
    for n_, g in [("C6", 0.5), ("E6", 0.35), ("G6", 0.3), ("C5", 0.45)]:
        f = note(n_)
        tone = decay(mix(0.8, (0, osc(f, 0.8, "square", vibrato=0.08, vibrato_rate=6), 0.5), (0, osc(f * 2, 0.8), 0.15)), 0.28, 0.01)
        parts.append((chord_at, tone, g))
    sparkle = decay(osc(note("C8"), 0.3), 0.05)
    parts.append((chord_at, sparkle, 0.1))
    dry = mix(1.2, *parts)
    return echo(lowpass(dry, 6000), 0.09, 0.25, 2)


def lose(rng):
    parts = []
    for i, n_ in enumerate(["G4", "F#4", "F4"]):
        tone = adsr(osc(note(n_), 0.24, "triangle"), 0.01, 0.1, 0.7, 0.06)
        parts.append((i * 0.25, tone, 0.9))
    last = adsr(osc(note("E4"), 0.5, "triangle", note("D#4"), vibrato=0.35, vibrato_rate=6), 0.01, 0.1, 0.75, 0.22)
    parts.append((0.75, last, 1.0))
    return lowpass(mix(1.25, *parts), 3500)


def lose_screen(rng):
    parts = []
    for n_, g in [("A3", 0.5), ("C4", 0.4), ("E4", 0.35), ("A2", 0.45)]:
        f = note(n_)
        pad = adsr(mix(1.0, (0, osc(f, 1.0, "triangle", f * 0.97), 1.0), (0, osc(f * 1.003, 1.0, "sine", f * 0.97), 0.6)), 0.06, 0.3, 0.6, 0.4)
        parts.append((0, pad, g))
    sweep = decay(osc(700, 0.6, "sine", 180), 0.25, 0.02)
    parts.append((0, sweep, 0.25))
    return lowpass(mix(1.0, *parts), 2500)


def attack_hit(rng):
    punch = decay(osc(170, 0.3, "sine", 48), 0.09)
    crack = decay(lowpass(noise(0.3, rng), 2500), 0.025, 0.001)
    whoosh = decay(bandpass(noise(0.3, rng), 1800, 1.5, 500), 0.06, 0.005)
    return saturate(mix(0.3, (0, punch, 1.0), (0, crack, 0.6), (0, whoosh, 0.5)), 1.8)


def hit(rng):
    body = decay(osc(230, 0.25, "sine", 60), 0.07)
    snap = decay(highpass(noise(0.25, rng), 1800), 0.015, 0.0005)
    thud = decay(lowpass(noise(0.25, rng), 400), 0.05)
    return saturate(mix(0.25, (0, body, 1.0), (0, snap, 0.5), (0, thud, 0.8)), 2.5)


def bomb(rng):
    rumble = decay(lowpass(noise(0.8, rng), 3500, 150, passes=2), 0.2, 0.003)
    boom = decay(osc(85, 0.8, "sine", 28), 0.22, 0.003)
    crackle = []
    for _ in range(30):
        at = rng.uniform(0.02, 0.5)
        grain = decay(highpass(noise(0.02, rng), 2000), 0.004, 0.0005)
        crackle.append((at, grain, rng.uniform(0.05, 0.2) * math.exp(-at / 0.2)))
    return saturate(mix(0.8, (0, rumble, 1.0), (0, boom, 1.1), *crackle), 2.0)


def slash(rng):
    swish = adsr(bandpass(highpass(noise(0.3, rng), 800), 5200, 2.0, 1400), 0.06, 0.08, 0.4, 0.15)
    ring = mix(0.3, *[(0.03, decay(osc(f, 0.27), 0.07), g) for f, g in [(2810, 0.5), (4130, 0.35), (5370, 0.2)]])
    return mix(0.3, (0, swish, 1.0), (0, ring, 0.35))


def spike(rng):
    metal = mix(0.35, *[(0, decay(osc(f, 0.35), tau), g) for f, tau, g in [(1820, 0.09, 0.6), (2950, 0.06, 0.4), (4410, 0.04, 0.3)]])
    thunk = decay(osc(320, 0.35, "sine", 140), 0.05)
    click = decay(highpass(noise(0.35, rng), 4000), 0.004, 0.0003)
    return mix(0.35, (0, metal, 0.7), (0, thunk, 0.8), (0, click, 0.5))


def shield(rng):
    partials = [(523, 0.30, 1.0), (1312, 0.22, 0.6), (2140, 0.15, 0.4), (3046, 0.10, 0.3), (3905, 0.07, 0.2)]
    parts = [(0, decay(osc(f, 0.6, "sine", f * 0.995), tau, 0.001), g) for f, tau, g in partials]
    parts.append((0, decay(osc(527, 0.6), 0.3, 0.001), 0.5))  # a near twin: the clang beats
    parts.append((0, decay(highpass(noise(0.6, rng), 2500), 0.006, 0.0005), 0.6))
    return mix(0.6, *parts)


def death_grunt(rng):
    n = frames(0.4)
    source = osc(135, 0.4, "saw", 82, vibrato=0.4, vibrato_rate=23)
    source = [v + rng.uniform(-0.15, 0.15) for v in source]  # breath and roughness
    voiced = mix(0.4, (0, bandpass(source, 650, 5), 1.0), (0, bandpass(source, 1080, 6), 0.7), (0, bandpass(source, 2450, 8), 0.25))
    shaped = adsr(voiced, 0.025, 0.1, 0.7, 0.18)
    assert len(shaped) == n
    return saturate(shaped, 1.5)


def web_swing(rng):
    thwip = adsr(bandpass(noise(0.28, rng), 700, 3.0, 5200), 0.09, 0.05, 0.5, 0.12)
    chirp = decay(osc(1500, 0.12, "sine", 3400), 0.04, 0.01)
    return mix(0.3, (0, thwip, 1.0), (0.04, chirp, 0.18))


def crate(rng):
    parts = [(0, decay(osc(130, 0.5, "sine", 80), 0.08), 0.8)]
    for at in (0.0, 0.035, 0.08, 0.14, 0.2):
        f = rng.uniform(450, 1400)
        crack = decay(bandpass(noise(0.12, rng), f, 6.0), rng.uniform(0.015, 0.04), 0.001)
        parts.append((at, crack, rng.uniform(1.2, 2.0) * math.exp(-at / 0.15)))
    return saturate(mix(0.5, *parts), 1.5)


def clay(rng):
    parts = [(0, decay(osc(95, 0.5, "sine", 60), 0.07), 0.9)]
    parts.append((0, decay(lowpass(noise(0.5, rng), 1400), 0.09, 0.002), 0.9))
    for _ in range(40):
        at = rng.expovariate(1 / 0.09)
        if at > 0.45:
            continue
        grain = decay(bandpass(noise(0.03, rng), rng.uniform(600, 2200), 3.0), 0.006, 0.0005)
        parts.append((at, grain, rng.uniform(0.6, 1.5) * math.exp(-at / 0.2)))
    return mix(0.5, *parts)


def weight(rng):
    snap = decay(highpass(noise(0.45, rng), 3000), 0.006, 0.0003)
    twang = decay(osc(880, 0.45, "triangle", 260, vibrato=0.5, vibrato_rate=30), 0.12)
    fall = adsr(bandpass(noise(0.45, rng), 1200, 2.0, 350), 0.05, 0.1, 0.5, 0.2)
    return mix(0.45, (0, snap, 0.9), (0.005, twang, 0.5), (0.02, fall, 0.5))


def wood_block(rng):
    knock = decay(osc(790, 0.2), 0.035, 0.0008)
    over = decay(osc(1585, 0.2), 0.018, 0.0008)
    click = decay(bandpass(noise(0.2, rng), 2400, 3.0), 0.004, 0.0003)
    return mix(0.2, (0, knock, 1.0), (0, over, 0.45), (0, click, 0.5))


def electric(rng):
    # One second of mains hum with crackles. Every steady component makes whole cycles in the
    # second and the filter runs round the loop, so the end meets the start.
    seconds = 1.0
    n = frames(seconds)
    hum = [0.0] * n
    for i in range(n):
        t = i / SR
        buzz = 2.0 * ((100.0 * t) % 1.0) - 1.0
        wobble = 0.75 + 0.25 * math.sin(TAU * 8.0 * t)
        hum[i] = (0.55 * buzz + 0.35 * math.sin(TAU * 50.0 * t) + 0.2 * math.sin(TAU * 150.0 * t)) * wobble
    zaps = [0.0] * n
    for _ in range(9):
        at = rng.uniform(0.05, 0.9)
        length = rng.uniform(0.01, 0.05)
        burst = decay(highpass(noise(length, rng), 2500), length / 3, 0.0005)
        s = frames(at)
        for i, v in enumerate(burst):
            zaps[(s + i) % n] += v * rng.uniform(0.4, 0.9)
    doubled = hum + hum
    filtered = lowpass(doubled, 2200)[n:]  # the second lap: the filter has settled on the loop
    return [a + b for a, b in zip(filtered, zaps)]


def gate(rng):
    thump = decay(osc(95, 0.5, "sine", 55), 0.1)
    clank = mix(0.5, (0.12, decay(osc(610, 0.38), 0.12), 0.5), (0.12, decay(osc(1460, 0.38), 0.07), 0.3))
    ratchet = [(at, decay(bandpass(noise(0.015, rng), 2600, 5.0), 0.003, 0.0003), 1.6) for at in (0.03, 0.065, 0.1)]
    return mix(0.5, (0, thump, 0.9), (0, clank, 1.0), *ratchet)


def random_unlock(rng):
    scale = [note(n_) for n_ in ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]]
    parts = []
    at = 0.0
    gap = 0.045
    while at < 0.78:
        f = rng.choice(scale)
        blip = decay(osc(f, 0.08, "square"), 0.02)
        parts.append((at, blip, 0.5))
        at += gap
        gap *= 1.16  # the wheel slows down
    final = bell(note("C6"), 0.4, 0.18)
    parts.append((0.8, final, 0.8))
    return mix(1.2, *parts)


def skin_unlock(rng):
    parts = []
    for i, n_ in enumerate(["C6", "E6", "G6", "C7"]):
        parts.append((i * 0.07, bell(note(n_), 0.6, 0.2), 0.6))
    for n_, g in [("C4", 0.35), ("G4", 0.3), ("E5", 0.25)]:
        pad = adsr(osc(note(n_), 1.1, "triangle"), 0.15, 0.3, 0.6, 0.5)
        parts.append((0.0, pad, g))
    for _ in range(18):
        at = rng.uniform(0.15, 0.9)
        parts.append((at, decay(osc(rng.uniform(3000, 6500), 0.1), 0.025), 0.12))
    return echo(mix(1.2, *parts), 0.11, 0.3, 2)


# ---- kill-streak voices ------------------------------------------------------------------

VOICES = [
    ("DoubleKill", "Double kill!"),
    ("TripleKill", "Triple kill!"),
    ("UltraKill", "Ultra kill!"),
    ("Rampage", "Rampage!"),
    ("Unstoppable", "Unstoppable!"),
    ("WickedSick", "Wicked sick!"),
    ("MonsterKill", "Monster kill!"),
    ("Godlike", "Godlike!"),
]
VOICE_MAX = 1.5  # seconds, the whole clip


def stinger(rank, rng):
    """A bright brass-like hit; each streak step lifts it two semitones."""
    root = 98.0 * 2.0 ** (2 * rank / 12.0)
    seconds = 0.55
    chord = mix(seconds, *[(0, osc(root * m, seconds, "saw", vibrato=0.05, vibrato_rate=5.5), g) for m, g in [(1, 0.5), (1.5, 0.35), (2, 0.4), (3, 0.15)]])
    brass = adsr(lowpass(chord, 5000, 700), 0.01, 0.15, 0.45, 0.25)
    boom = decay(osc(120, seconds, "sine", 45), 0.1)
    hiss = decay(highpass(noise(seconds, rng), 5000), 0.04, 0.002)
    return mix(seconds, (0, brass, 1.0), (0, boom, 0.9), (0, hiss, 0.2))


def read_wav(path):
    with wave.open(path, "rb") as w:
        channels, width, rate, count = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(count)
    if width != 2:
        raise ValueError("expected 16-bit samples from espeak-ng")
    values = struct.unpack("<%dh" % (len(raw) // 2), raw)
    mono = [sum(values[i : i + channels]) / (channels * 32768.0) for i in range(0, len(values), channels)]
    if rate != SR:  # linear resampling is plenty for a voice line
        step = rate / SR
        mono = [mono[min(int(i * step), len(mono) - 1)] for i in range(int(len(mono) / step))]
    return mono


def trim(sig, threshold=0.01):
    idx = [i for i, v in enumerate(sig) if abs(v) > threshold]
    if not idx:
        return sig
    return sig[max(idx[0] - frames(0.005), 0) : idx[-1] + frames(0.03)]


def speak(text, espeak):
    """The line spoken by espeak-ng, trimmed, fast enough to fit the clip."""
    for speed in (165, 185, 210, 240):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "voice.wav")
            subprocess.run([espeak, "-v", "en-us+m3", "-s", str(speed), "-p", "28", "-a", "180", "-w", out, text],
                           check=True, capture_output=True)
            line = trim(read_wav(out))
        if len(line) / SR <= VOICE_MAX - 0.12:
            return line
    return line[: frames(VOICE_MAX - 0.12)]


def voice_clip(rank, text, espeak, rng):
    stab = stinger(rank, rng)
    if not espeak:
        # No voice: a rising run of stabs, one per kill of the streak, says the count instead.
        stabs = [(0.12 + i * 0.07, decay(osc(note("C5") * 2 ** ((2 * rank + 2 * i) / 12), 0.1, "square"), 0.03), 0.35) for i in range(rank + 2)]
        return mix(min(0.12 + (rank + 2) * 0.07 + 0.2, VOICE_MAX), (0, stab, 1.0), *stabs)
    line = normalise(speak(text, espeak), 1.0)
    at = 0.06
    length = min(max(at + len(line) / SR, 0.55) + 0.02, VOICE_MAX)
    return mix(length, (0, stab, 0.45), (at, saturate(line, 1.3), 0.95))


# ---- output ------------------------------------------------------------------------------

SOUNDS = {
    "UI": ui,
    "Clock": clock,
    "Collect_money": collect_money,
    "Win": win,
    "Lose": lose,
    "Lose_screen": lose_screen,
    "Attack": attack_hit,
    "Hit": hit,
    "Bomb": bomb,
    "Slash": slash,
    "Spike": spike,
    "Shield": shield,
    "DeathGrunt": death_grunt,
    "WebSwing": web_swing,
    "Crate": crate,
    "Clay": clay,
    "Weight": weight,
    "WoodBlock": wood_block,
    "Electric": electric,
    "Gate": gate,
    "Random": random_unlock,
    "Skin_unlock": skin_unlock,
}
LOOPS = {"Clock", "Electric"}  # start and end meet: no fades, no silence trimmed


def write_wav(path, sig):
    data = struct.pack("<%dh" % len(sig), *(max(-32767, min(32767, int(round(v * 32767)))) for v in sig))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "content", "Sounds"))
    parser.add_argument("--only", nargs="*", help="names to make (all by default)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    espeak = shutil.which("espeak-ng")
    if not espeak:
        print("espeak-ng is not installed (Debian: apt-get install espeak-ng): "
              "the kill-streak clips get a synth stinger without a voice", file=sys.stderr)

    jobs = [(name, make) for name, make in SOUNDS.items()]
    jobs += [(name, (lambda rank, text: lambda rng: voice_clip(rank, text, espeak, rng))(rank, text))
             for rank, (name, text) in enumerate(VOICES)]
    for name, make in jobs:
        if args.only and name not in args.only:
            continue
        rng = random.Random("lumora-sound:" + name)
        sig = make(rng)
        sig = normalise(sig if name in LOOPS else fade(sig), 0.9 if name in dict(VOICES) else PEAK)
        write_wav(os.path.join(args.out, name + ".wav"), sig)
        print("%-14s %.2f s" % (name, len(sig) / SR))


if __name__ == "__main__":
    main()
