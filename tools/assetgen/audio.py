"""Synthesis primitives, WAV writing and Vorbis encoding and decoding.

All synthesis is plain numpy on fixed seeds; the encoders run with fixed
settings (sox -R for a fixed Ogg serial number, -D for no dither), so the
same inputs always give the same bytes.
"""
import subprocess
import tempfile
import wave
from pathlib import Path

import numpy as np

SR = 48000


def t_axis(dur):
    return np.arange(int(round(dur * SR))) / SR


def note_freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def env(dur, attack=0.001, decay=0.2, release=0.005):
    """Percussive envelope: a short linear attack, exponential decay, short tail fade."""
    t = t_axis(dur)
    e = np.exp(-t / decay)
    if attack > 0:
        e *= np.minimum(1.0, t / attack)
    n_rel = int(release * SR)
    if n_rel > 0 and n_rel < len(e):
        e[-n_rel:] *= np.linspace(1.0, 0.0, n_rel)
    return e


def rng(seed):
    return np.random.default_rng(seed)


def noise(dur, seed):
    return rng(seed).uniform(-1.0, 1.0, int(round(dur * SR)))


def onepole_lp(x, cutoff):
    a = np.exp(-2 * np.pi * cutoff / SR)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc = (1 - a) * x[i] + a * acc
        y[i] = acc
    return y


def sine_sweep(f0, f1, dur, tau):
    """Sine whose frequency glides exponentially from f0 towards f1 (time constant tau)."""
    t = t_axis(dur)
    f = f1 + (f0 - f1) * np.exp(-t / tau)
    phase = 2 * np.pi * np.cumsum(f) / SR
    return np.sin(phase - phase[0])


def partials(f, dur, parts, attack=0.0008):
    """Sum of (ratio, amplitude, decay) partials, all starting in sine phase."""
    t = t_axis(dur)
    y = np.zeros_like(t)
    for ratio, amp, dec in parts:
        y += amp * np.sin(2 * np.pi * f * ratio * t) * np.exp(-t / dec)
    if attack > 0:
        y *= np.minimum(1.0, t / attack)
    return y


def karplus(f, dur, seed, damp=0.996):
    n = int(round(dur * SR))
    p = int(round(SR / f))
    buf = rng(seed).uniform(-1, 1, p)
    out = np.empty(n)
    idx = 0
    for i in range(n):
        v = buf[idx]
        nxt = buf[(idx + 1) % p]
        buf[idx] = damp * 0.5 * (v + nxt)
        out[i] = v
        idx = (idx + 1) % p
    return out


def mix_at(dst, src, start_s, gain=1.0):
    i = int(round(start_s * SR))
    j = min(len(dst), i + len(src))
    if j > i:
        dst[i:j] += gain * src[: j - i]
    return dst


def normalise(x, peak_db=-1.0):
    m = np.max(np.abs(x))
    if m == 0:
        return x
    return x * (10 ** (peak_db / 20.0)) / m


def fade_tail(x, ms=8):
    n = min(len(x), int(ms * SR / 1000))
    if n > 0:
        x = x.copy()
        x[-n:] *= np.linspace(1.0, 0.0, n)
    return x


def to_int16(x):
    return np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")


def write_wav(path, mono_or_stereo):
    x = np.asarray(mono_or_stereo, dtype=np.float64)
    if x.ndim == 1:
        x = np.stack([x, x], axis=1)
    data = to_int16(x)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())
    return data.shape[0]


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    assert width == 2
    x = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    x = x.reshape(-1, ch).mean(axis=1)
    return x, rate


def decode(path):
    """The samples of a coded sound file as a player decodes them, (n, channels)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "decoded.wav"
        subprocess.run(["sox", "-R", "-V1", str(path), "-D", "-b", "16", str(wav)], check=True)
        with wave.open(str(wav), "rb") as w:
            ch, n = w.getnchannels(), w.getnframes()
            raw = w.readframes(n)
    return np.frombuffer(raw, dtype="<i2").astype(np.float64).reshape(-1, ch) / 32768.0


def encode_ogg(samples, out_path, quality=4):
    """Writes a 48 kHz stereo 16-bit WAV and encodes it to Ogg Vorbis with sox.

    Returns the clip length in seconds (sample count / 48000)."""
    out_path = Path(out_path)
    out_path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "clip.wav"
        n = write_wav(wav, samples)
        subprocess.run(["sox", "-R", "-V1", str(wav), "-D", "-C", str(quality), "-r", str(SR), "-c", "2",
                        str(out_path)], check=True)
    return n / SR
