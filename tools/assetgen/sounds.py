"""The game's synthesised sounds: clicks, metronome, notes, effects, jingle, music.

Every percussive clip starts on its first sample (no lead-in silence), so
that a note sounds exactly when the rhythm machine plays it.
"""
import numpy as np

from audio import (SR, env, fade_tail, karplus, mix_at, noise, normalise, note_freq, onepole_lp,
                   partials, sine_sweep, t_axis)


def _hit(dur, decay, seed, gain=1.0):
    """A very short noise transient that gives a drum its stick attack."""
    return gain * noise(dur, seed) * np.exp(-t_axis(dur) / decay)


# --------------------------------------------------------------- UI / beat

def click():
    d = 0.05
    y = partials(2300, d, [(1, 0.7, 0.006), (2.13, 0.3, 0.004)]) + _hit(d, 0.0015, 11, 0.5)
    return fade_tail(normalise(y, -3), 5)


def refused():
    """A press while the machine plays: a soft "uh-uh", two short falling
    marimba-like notes (E5, then C5), quiet next to the notes."""
    d1, d2 = 0.12, 0.2
    y = np.zeros(int(SR * 0.34))
    mix_at(y, partials(note_freq(76), d1, [(1, 1.0, 0.05), (3.0, 0.2, 0.02)]), 0.0)
    mix_at(y, partials(note_freq(72), d2, [(1, 1.0, 0.08), (3.0, 0.2, 0.03)]), 0.13)
    return fade_tail(normalise(y, -9), 10)


def metronome(first):
    d = 0.09
    f = 1900 if first else 1250
    y = partials(f, d, [(1, 1.0, 0.018), (2.7, 0.35, 0.008)]) + _hit(d, 0.0015, 21 if first else 22, 0.35)
    return fade_tail(normalise(y, -1.5 if first else -6.5), 5)


# ------------------------------------------------------------- instruments
# Each instrument is f(freq, dur) -> mono samples, starting at full strength.

def marimba(f, d):
    return partials(f, d, [(1, 1.0, 0.12), (4.0, 0.25, 0.02), (10.0, 0.05, 0.004)])


def epiano(f, d):
    return partials(f, d, [(1, 1.0, 0.12), (2, 0.25, 0.06), (3, 0.1, 0.03)])


def horn(f, d):
    y = partials(f, d, [(1, 1.0, 0.10), (2, 0.5, 0.07), (3, 0.3, 0.05), (4, 0.15, 0.03)], attack=0.003)
    return y


def xylophone(f, d):
    return partials(f, d, [(1, 1.0, 0.09), (3.0, 0.35, 0.03), (6.0, 0.1, 0.01)])


def plop(f, d):
    return sine_sweep(f * 0.5, f, d, 0.025) * env(d, 0.0008, 0.06)


def glock(f, d):
    return partials(f, d, [(1, 1.0, 0.20), (2.76, 0.45, 0.06), (5.40, 0.2, 0.025), (8.93, 0.1, 0.012)])


def whistle(f, d):
    t = t_axis(d)
    y = sine_sweep(f * 0.9, f, d, 0.02)
    return y * np.exp(-t / 0.12) * np.minimum(1.0, t / 0.003)


def pluck_square(f, d):
    return partials(f, d, [(1, 1.0, 0.25), (3, 0.22, 0.12), (5, 0.08, 0.06)], attack=0.002)


# ------------------------------------------------------------------ drums

def kick(d=0.25, f0=120, f1=48, seed=31):
    return sine_sweep(f0, f1, d, 0.03) * env(d, 0.0005, 0.12) + _hit(d, 0.002, seed, 0.3)


def big_drum(d=0.25, seed=91):
    """Tumbo's low note: a big, round drum that still sounds on a phone: its
    body sweeps down to 150 Hz, with an overtone and a felt knock above."""
    body = sine_sweep(300, 150, d, 0.03) * env(d, 0.0005, 0.12)
    over = sine_sweep(620, 330, d, 0.02) * env(d, 0.0005, 0.05)
    knock = onepole_lp(noise(d, seed), 2500) * np.exp(-t_axis(d) / 0.012)
    return body + 0.45 * over + 0.5 * knock


def conga(d=0.2):
    return sine_sweep(260, 190, d, 0.01) * env(d, 0.0005, 0.07) + _hit(d, 0.003, 41, 0.25)


def log_drum(d=0.22):
    return partials(200, d, [(1, 1.0, 0.08), (2.3, 0.4, 0.03), (3.9, 0.2, 0.015)]) + _hit(d, 0.002, 51, 0.3)


def soft_tom(d=0.22):
    n = onepole_lp(noise(d, 61), 1800) * np.exp(-t_axis(d) / 0.03)
    return sine_sweep(290, 200, d, 0.05) * env(d, 0.0005, 0.1) + 0.5 * n


def pluck_bass(d=0.24):
    """Lidka's low note: a round plucked string at G3, darker than her whistle."""
    y = onepole_lp(karplus(196.0, d, 71, 0.995), 900)
    return y * np.minimum(1.0, t_axis(d) / 0.0005) + _hit(d, 0.001, 72, 0.05)


def machine_high():
    return fade_tail(normalise(epiano(880.0, 0.22), -2), 10)


def machine_low():
    d = 0.22
    y = sine_sweep(320, 170, d, 0.04) * env(d, 0.0005, 0.09) + _hit(d, 0.002, 81, 0.3)
    return fade_tail(normalise(y, -1.5), 10)


# Per hero: high note (instrument and pitch), low note, and the instrument
# of the little success effect.
HERO_NOTES = {
    "Tumbo": (horn, 659.25, big_drum),
    "Kirra": (xylophone, 1046.5, conga),
    "Oskel": (plop, 1100.0, log_drum),
    "Vesna": (glock, 1567.98, soft_tom),
    "Lidka": (whistle, 1318.5, pluck_bass),
}


def hero_high(name):
    instr, f, _ = HERO_NOTES[name]
    return fade_tail(normalise(instr(f, 0.24), -2), 10)


def hero_low(name):
    _, _, low = HERO_NOTES[name]
    return fade_tail(normalise(low(), -1.5), 10)


def hero_effect(name):
    """A quick rising arpeggio in the hero's own high timbre."""
    instr, f, _ = HERO_NOTES[name]
    base = f / 2 if f > 1200 else f
    out = np.zeros(int(0.6 * SR))
    for i, ratio in enumerate((1.0, 1.26, 1.5, 2.0)):
        mix_at(out, instr(base * ratio, 0.35), 0.075 * i, 0.7 + 0.1 * i)
    return fade_tail(normalise(out, -2), 40)


# ------------------------------------------------------------------- fails

def _saw(f, d, vib=0.0, n=8):
    t = t_axis(d)
    ph = 2 * np.pi * np.cumsum(f * (1 + vib * np.sin(2 * np.pi * 6 * t))) / SR
    return sum(np.sin(k * ph) / k for k in range(1, n + 1))


def fail_trombone():
    out = np.zeros(int(0.95 * SR))
    notes = [(0.0, 0.2, 392.0), (0.2, 0.2, 370.0), (0.4, 0.55, 349.2)]
    for start, d, f in notes:
        t = t_axis(d)
        e = np.minimum(1.0, t / 0.015) * np.minimum(1.0, (d - t) / 0.06)
        wah = 0.6 + 0.4 * np.minimum(1.0, t / 0.08)
        mix_at(out, _saw(f / 2, d, 0.01 if d > 0.3 else 0.0, 6) * e * wah, start)
    # Well below the hero's own fail line, which plays with it (a small
    # speaker then still lets the voice through).
    return fade_tail(normalise(onepole_lp(out, 2500), -20.5), 30)


def fail_boing():
    d = 0.55
    t = t_axis(d)
    f = 200 + 700 * np.exp(-t / 0.15)
    f = f * (1 + 0.06 * np.sin(2 * np.pi * 14 * t))
    y = np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t / 0.25)
    return fade_tail(normalise(y, -18), 30)


# ------------------------------------------------------------- jingle/music

JINGLE_FPS = 12
JINGLE_LAND_FRAMES = [3, 5, 7, 9, 11]
JINGLE_POP_FRAME = 14
JINGLE_LENGTH = 2.0


def jingle():
    out = np.zeros(int(JINGLE_LENGTH * SR))
    for i, (fr, m) in enumerate(zip(JINGLE_LAND_FRAMES, (72, 76, 79, 84, 88))):
        t0 = fr / JINGLE_FPS
        mix_at(out, marimba(note_freq(m), 0.6), t0, 0.8)
        mix_at(out, kick(0.2, 140, 60, 100 + i), t0, 0.25)
    t0 = JINGLE_POP_FRAME / JINGLE_FPS
    for m in (84, 88, 91, 96):
        mix_at(out, glock(note_freq(m), JINGLE_LENGTH - t0), t0, 0.45)
    mix_at(out, pluck_square(note_freq(60), JINGLE_LENGTH - t0), t0, 0.6)
    mix_at(out, pluck_square(note_freq(48), JINGLE_LENGTH - t0), t0, 0.5)
    # a soft rising whoosh under the first letter
    w = onepole_lp(noise(0.25, 109), 3000) * np.linspace(0, 1, int(0.25 * SR)) ** 2
    mix_at(out, w, 0.0, 0.15)
    return fade_tail(normalise(out, -2), 120)


MUSIC_BPM = 120
MUSIC_BARS = 8
CHORDS = ["C", "G", "Am", "F", "C", "F", "G", "C"]
CHORD_NOTES = {"C": (60, 64, 67), "G": (59, 62, 67), "Am": (57, 60, 64), "F": (57, 60, 65)}
CHORD_ROOT = {"C": 48, "G": 43, "Am": 45, "F": 41}
# (start in eighths, length in eighths, midi note)
MELODY = [
    (0, 2, 76), (2, 2, 79), (4, 2, 84), (6, 2, 79),
    (8, 1, 74), (9, 1, 74), (10, 2, 79), (12, 2, 83), (14, 1, 81), (15, 1, 79),
    (16, 2, 81), (18, 2, 84), (20, 2, 88), (22, 2, 84),
    (24, 2, 81), (26, 2, 77), (28, 1, 79), (29, 1, 81), (30, 2, 79),
    (32, 1, 76), (33, 1, 79), (34, 1, 84), (35, 1, 79), (36, 2, 76), (38, 2, 79),
    (40, 2, 81), (42, 2, 84), (44, 2, 81), (46, 2, 77),
    (48, 2, 79), (50, 2, 83), (52, 2, 86), (54, 2, 83),
    (56, 4, 84), (60, 2, 79), (62, 2, 76),
]


def menu_music():
    """Eight bars at 120 bpm (16 s) that loop without a seam: the tails of the
    last notes are folded back onto the start of the loop."""
    beat = 60.0 / MUSIC_BPM
    eighth = beat / 2
    length = MUSIC_BARS * 4 * beat
    n = int(round(length * SR))
    tail = int(2.0 * SR)
    L = np.zeros(n + tail)
    R = np.zeros(n + tail)

    def put(sig, start, gain, pan=0.0):
        mix_at(L, sig, start, gain * (1 - max(0.0, pan)))
        mix_at(R, sig, start, gain * (1 + min(0.0, pan)))

    for s, ln, m in MELODY:
        put(pluck_square(note_freq(m), ln * eighth + 0.35), s * eighth, 0.42)
        put(marimba(note_freq(m + 12), 0.3), s * eighth, 0.08, 0.3)
    for bar, ch in enumerate(CHORDS):
        t_bar = bar * 4 * beat
        for b in (0, 2):
            put(epiano(note_freq(CHORD_ROOT[ch]), 0.9), t_bar + b * beat, 0.55)
            put(epiano(note_freq(CHORD_ROOT[ch] + 12), 0.5), t_bar + b * beat, 0.12)
        for k in (1, 3, 5, 7):
            for m in CHORD_NOTES[ch]:
                put(marimba(note_freq(m), 0.3), t_bar + k * eighth, 0.10, -0.35)
        for b in range(4):
            if b in (0, 2):
                put(kick(0.3, 110, 50, 200 + bar * 4 + b), t_bar + b * beat, 0.45)
            else:
                sn = noise(0.15, 300 + bar * 4 + b)
                sn = (sn - onepole_lp(sn, 1500)) * np.exp(-t_axis(0.15) / 0.05)
                put(sn, t_bar + b * beat, 0.18, 0.1)
        for k in range(8):
            hat = np.diff(noise(0.05, 400 + bar * 8 + k), prepend=0.0) * np.exp(-t_axis(0.05) / 0.012)
            put(hat, t_bar + k * eighth, 0.05 if k % 2 else 0.08, 0.4)
    out = np.stack([L[:n], R[:n]], axis=1)
    out[:tail, 0] += L[n:]
    out[:tail, 1] += R[n:]
    return normalise(out, -3)
