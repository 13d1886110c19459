"""Measures of a spoken line that can be stated without listening to it.

- pitch: the fundamental of every voiced 40 ms frame (a YIN-style tracker),
  its median, its range (5th to 95th percentile, in semitones) and its
  movement (semitones travelled per voiced second, within voiced runs);
- the peak-to-loudness ratio before limiting (how far the true peak stands
  above the loudness: a peaky line needs its peaks limited to be as loud);
- spectral flatness of the voiced frames (geometric over arithmetic mean of
  the power spectrum from 100 Hz to 8 kHz: near 0 for a clear harmonic
  sound, near 1 for noise);
- the pace: seconds per syllable of the text;
- the synthesiser's raw output: clipped samples, and for Festival the
  diphones it lacked and replaced by a default one.
"""
import numpy as np

import checks
import speech
from audio import SR

FRAME_S, HOP_S = 0.040, 0.010
F0_LO, F0_HI = 60.0, 700.0
YIN_THRESHOLD = 0.25
MAX_STEP_ST = 3.0


def _frames(x, size, hop):
    n = 1 + max(0, (len(x) - size) // hop)
    idx = np.arange(size)[None, :] + hop * np.arange(n)[:, None]
    return x[idx]


def pitch_track(x, sr=SR):
    """f0 in Hz of every frame, 0 where the frame is unvoiced or quiet."""
    x = np.asarray(x, dtype=np.float64)
    w, hop = int(FRAME_S * sr), int(HOP_S * sr)
    lag_lo, lag_hi = int(sr / F0_HI), int(sr / F0_LO)
    x = np.concatenate((x, np.zeros(lag_hi + 1)))
    frames = _frames(x, w + lag_hi + 1, hop)
    rms = np.sqrt(np.mean(frames[:, :w] ** 2, axis=1))
    loud = rms > 0.03 * rms.max()  # 30 dB below the loudest frame is silence
    n = 1 << int(np.ceil(np.log2(2 * (w + lag_hi + 1))))
    head = np.fft.rfft(frames[:, :w], n)
    full = np.fft.rfft(frames, n)
    r = np.fft.irfft(np.conj(head) * full, n)[:, : lag_hi + 1]  # r[t] = sum x[j] x[j + t], j < w
    sq = np.concatenate((np.zeros((len(frames), 1)), np.cumsum(frames ** 2, axis=1)), axis=1)
    e0 = sq[:, w][:, None]
    lags = np.arange(lag_hi + 1)
    et = sq[:, lags + w] - sq[:, lags]
    d = np.maximum(e0 + et - 2.0 * r, 0.0)
    cum = np.cumsum(d[:, 1:], axis=1)
    dn = np.ones_like(d)
    dn[:, 1:] = d[:, 1:] * lags[1:] / np.maximum(cum, 1e-20)
    f0 = np.zeros(len(frames))
    for i in np.nonzero(loud)[0]:
        row = dn[i]
        below = np.nonzero(row[lag_lo:lag_hi] < YIN_THRESHOLD)[0]
        if len(below) == 0:
            continue
        t = lag_lo + below[0]
        while t + 1 < lag_hi and row[t + 1] < row[t]:
            t += 1
        a, b, c = row[t - 1], row[t], row[t + 1]
        shift = 0.5 * (a - c) / (a - 2 * b + c) if (a - 2 * b + c) != 0 else 0.0
        f0[i] = sr / (t + shift)
    return f0


def flatness(x, sr=SR, voiced=None):
    """Mean spectral flatness (100 Hz to 8 kHz) of the frames marked voiced."""
    w, hop = int(FRAME_S * sr), int(HOP_S * sr)
    x = np.concatenate((np.asarray(x, dtype=np.float64), np.zeros(w)))
    frames = _frames(x, w, hop) * np.hanning(w)
    p = np.abs(np.fft.rfft(frames, axis=1)) ** 2 + 1e-20
    f = np.fft.rfftfreq(w, 1.0 / sr)
    band = (f >= 100) & (f <= 8000)
    p = p[:, band]
    flat = np.exp(np.mean(np.log(p), axis=1)) / np.mean(p, axis=1)
    if voiced is not None:
        flat = flat[: len(voiced)][voiced[: len(flat)]]
    return float(np.mean(flat)) if len(flat) else 0.0


def measure(spoken, text):
    """The figures of one Spoken line (see speech.py) of the given text."""
    x = spoken.samples
    f0 = pitch_track(x)
    voiced = f0 > 0
    st = 12.0 * np.log2(f0[voiced] / 100.0) if voiced.any() else np.zeros(1)
    travel, voiced_s = 0.0, voiced.sum() * HOP_S
    for i in range(1, len(f0)):
        if voiced[i] and voiced[i - 1]:
            step = abs(12.0 * np.log2(f0[i] / f0[i - 1]))
            if step < MAX_STEP_ST:  # a larger jump in 10 ms is the tracker's octave error
                travel += step
    syl = speech.syllables(text)
    length = len(x) / SR
    return {
        "f0": float(np.median(f0[voiced])) if voiced.any() else 0.0,
        "range": float(np.percentile(st, 95) - np.percentile(st, 5)),
        "movement": travel / voiced_s if voiced_s else 0.0,
        "voiced": float(voiced.mean()),
        "flatness": flatness(x, voiced=voiced),
        "length": length,
        "syllables": syl,
        "per_syllable": length / max(syl, 1),
        "clipped": speech.clipped_samples(spoken.raw),
        "missing": spoken.info.get("missing_diphones", 0),
        "loss300": checks.high_pass_loss_db(x),
        "lufs": checks.integrated_lufs(x),
        "dbtp": checks.true_peak_dbtp(x),
        "plr": spoken.plr,
    }


# ------------------------------------------------------------- the choice
# Festival speaks for a speaker instead of espeak-ng only where the measures
# favour it on that speaker's lines (one voice per speaker, so a hero always
# sounds like itself):
#   - on every line: no clipped sample, no missing diphone, the 300 Hz check
#     held and a pace for small children (PACE_S per syllable);
#   - over the lines (medians): more of the speech clearly voiced and voiced
#     frames no noisier (flatness) than espeak-ng's; a melody, not a monotone
#     (a pitch range of MIN_RANGE_ST at least) that moves no more than twice
#     and no less than half as much as espeak-ng's.
PACE_S = (0.18, 0.40)
MIN_RANGE_ST = 4.0


def _median(rows, key):
    return float(np.median([r[key] for r in rows]))


def festival_favoured(espeak_rows, festival_rows):
    """(verdict, reasons) for one speaker from the measures of its lines by
    both engines, in the same order."""
    reasons = []
    for r in festival_rows:
        if r["clipped"]:
            reasons.append(f"{r['line']}: {r['clipped']} samples clipped")
        if r["missing"]:
            reasons.append(f"{r['line']}: {r['missing']} diphones missing")
        if r["loss300"] < -checks.MAX_LOSS_DB:
            reasons.append(f"{r['line']}: {-r['loss300']:.1f} dB lost through 300 Hz")
        if not PACE_S[0] <= r["per_syllable"] <= PACE_S[1]:
            reasons.append(f"{r['line']}: {r['per_syllable']:.3f} s per syllable")
    e, f = (lambda k: _median(espeak_rows, k)), (lambda k: _median(festival_rows, k))
    if f("voiced") <= e("voiced"):
        reasons.append(f"voiced share {f('voiced'):.2f}, espeak-ng's {e('voiced'):.2f}")
    if f("flatness") > e("flatness"):
        reasons.append(f"flatness {f('flatness'):.4f}, espeak-ng's {e('flatness'):.4f}")
    if f("range") < MIN_RANGE_ST:
        reasons.append(f"pitch range {f('range'):.1f} semitones")
    if not 0.5 * e("movement") <= f("movement") <= 2.0 * e("movement"):
        reasons.append(f"pitch movement {f('movement'):.1f} semitones/s, espeak-ng's {e('movement'):.1f}")
    return not reasons, reasons
