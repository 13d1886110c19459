"""Checks of the generated sounds for small speakers (a phone's or a tablet's).

A small speaker plays almost nothing below about 300 Hz. Every note, click and
voice line must keep most of its energy above that: through a 300 Hz
high-pass (second order, 12 dB per octave, like such a speaker's roll-off) no
clip may lose more than 12 dB. Each hero's high note must be higher than its
low note (its strongest partial and its spectral centre alike), and the shared fail effect
must stay well below the hero's own fail lines, which play with it when a life
is lost. Every voice line is equally loud: its integrated loudness (ITU-R
BS.1770: K-weighted, gated 400 ms blocks) within 0.5 LU of the target, and its
true peak (4x oversampled) at most -1 dBTP, measured on the Vorbis file as the
game decodes it. A failed check stops the generator with the figures.
"""
import numpy as np

from audio import SR

HIGH_PASS_HZ = 300.0
MAX_LOSS_DB = 12.0
FAIL_FX_BELOW_LINE_DB = 6.0
VOICE_LUFS = -16.0  # every voice line's integrated loudness
VOICE_LUFS_TOLERANCE = 0.5
VOICE_PEAK_DBTP = -1.0  # highest true peak a voice line may reach
CODING_MARGIN_DB = 1.0  # lines are limited this far below the ceiling before Vorbis coding


def _mono(x):
    x = np.asarray(x, dtype=np.float64)
    return x.mean(axis=1) if x.ndim == 2 else x


def high_pass_loss_db(x, fc=HIGH_PASS_HZ):
    """Energy lost through a 2nd-order Butterworth high-pass at fc, in dB (<= 0)."""
    x = _mono(x)
    spectrum = np.abs(np.fft.rfft(x)) ** 2
    f = np.fft.rfftfreq(len(x), 1.0 / SR)
    gain = (f / fc) ** 4 / (1.0 + (f / fc) ** 4)
    return 10.0 * np.log10(max(np.sum(spectrum * gain), 1e-30) / max(np.sum(spectrum), 1e-30))


def rms_db(x):
    x = _mono(x)
    return 20.0 * np.log10(max(np.sqrt(np.mean(x ** 2)), 1e-12))


def centroid_hz(x):
    x = _mono(x)
    spectrum = np.abs(np.fft.rfft(x)) ** 2
    f = np.fft.rfftfreq(len(x), 1.0 / SR)
    return float(np.sum(f * spectrum) / max(np.sum(spectrum), 1e-30))


def pitch_hz(x, lo=60.0, hi=3000.0):
    """The strongest partial between lo and hi in the clip's body (5 to 155 ms,
    after the attack's noise): the pitch a listener hears in a note or drum."""
    x = _mono(x)[int(0.005 * SR): int(0.155 * SR)]
    x = (x - x.mean()) * np.hanning(len(x))
    n = 1 << 16
    spectrum = np.abs(np.fft.rfft(x, n))
    f = np.fft.rfftfreq(n, 1.0 / SR)
    band = (f >= lo) & (f <= hi)
    return float(f[band][np.argmax(spectrum[band])])


# ------------------------------------------------------------- loudness
# Integrated loudness after ITU-R BS.1770-4 and a true-peak estimate after its
# Annex 2, for clips held as mono (stored as two equal channels, as the WAV
# writer does) or as (n, 2) stereo.

def _channels(x):
    x = np.asarray(x, dtype=np.float64)
    return [x, x] if x.ndim == 1 else [x[:, c] for c in range(x.shape[1])]


def k_weighting_coefficients(sr=SR):
    """The two biquads of the K-weighting (a high shelf that models the head,
    then the RLB high-pass), each as (b, a), derived from their analogue
    prototypes for any sample rate; at 48 kHz they are the standard's own."""
    k = np.tan(np.pi * 1681.974450955533 / sr)
    q = 0.7071752369554196
    vh = 10.0 ** (3.999843853973347 / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf = (np.array([(vh + vb * k / q + k * k), 2.0 * (k * k - vh), (vh - vb * k / q + k * k)]) / a0,
             np.array([1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]))
    k = np.tan(np.pi * 38.13547087602444 / sr)
    q = 0.5003270373238773
    a0 = 1.0 + k / q + k * k
    high_pass = (np.array([1.0, -2.0, 1.0]),
                 np.array([1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]))
    return [shelf, high_pass]


def _filter_fft(x, stages, sr):
    """Runs x through the biquads by multiplying its spectrum with their exact
    response. The signal is padded by half a second, far longer than the
    filters' impulse responses last, so this is the same as running them
    sample by sample (without numpy's lack of a fast IIR filter)."""
    n = 1 << int(np.ceil(np.log2(len(x) + sr // 2)))
    z = np.exp(-1j * np.pi * np.arange(n // 2 + 1) / (n // 2))  # z^-1 on the unit circle
    h = np.ones(n // 2 + 1, dtype=complex)
    for b, a in stages:
        h *= (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)
    return np.fft.irfft(np.fft.rfft(x, n) * h, n)[: len(x)]


def block_loudness(x, sr=SR):
    """Loudness (LUFS) of every 400 ms block, stepped by 100 ms (75 % overlap).
    A clip shorter than one block is measured as one block of its own length."""
    z = [_filter_fft(c, k_weighting_coefficients(sr), sr) ** 2 for c in _channels(x)]
    n = len(z[0])
    size, step = int(round(0.4 * sr)), int(round(0.1 * sr))
    if n < size:
        starts, size = [0], max(n, 1)
    else:
        starts = range(0, n - size + 1, step)
    csum = [np.concatenate(([0.0], np.cumsum(c))) for c in z]
    power = np.array([sum((cs[s + size] - cs[s]) / size for cs in csum) for s in starts])
    return -0.691 + 10.0 * np.log10(np.maximum(power, 1e-30))


def integrated_lufs(x, sr=SR):
    """Integrated loudness: blocks above -70 LUFS, then above 10 LU below their mean."""
    blocks = block_loudness(x, sr)
    mean = lambda b: -0.691 + 10.0 * np.log10(np.mean(10.0 ** ((b + 0.691) / 10.0)))  # noqa: E731
    gated = blocks[blocks > -70.0]
    if len(gated) == 0:
        return -70.0
    gated = gated[gated > mean(gated) - 10.0]
    return float(mean(gated))


def _interpolator(factor=4, taps_per_phase=32, beta=8.0):
    """Low-pass FIR for upsampling by factor: a Kaiser-windowed sinc cut at the
    original Nyquist frequency, its gain making up for the inserted zeros."""
    n = factor * taps_per_phase + 1
    t = (np.arange(n) - (n - 1) / 2) / factor
    return np.sinc(t) * np.kaiser(n, beta)


def true_peak_dbtp(x, sr=SR, factor=4):
    """Highest sample of the clip upsampled 4x (where a DAC's output really
    peaks between samples), in dB of full scale."""
    h = _interpolator(factor)
    peak = 0.0
    for c in _channels(x):
        up = np.zeros(len(c) * factor)
        up[::factor] = c
        n = 1 << int(np.ceil(np.log2(len(up) + len(h))))
        y = np.fft.irfft(np.fft.rfft(up, n) * np.fft.rfft(h, n), n)
        peak = max(peak, float(np.max(np.abs(y))), float(np.max(np.abs(c))))
    return 20.0 * np.log10(max(peak, 1e-12))


def _peak_envelope(x, factor=4):
    """Per sample, the highest interpolated value around it (the true peak it is part of)."""
    h = _interpolator(factor)
    x = np.asarray(x, dtype=np.float64)
    up = np.zeros(len(x) * factor)
    up[::factor] = x
    n = 1 << int(np.ceil(np.log2(len(up) + len(h))))
    y = np.fft.irfft(np.fft.rfft(up, n) * np.fft.rfft(h, n), n)
    d = (len(h) - 1) // 2
    y = np.abs(y[d: d + len(up)]).reshape(-1, factor).max(axis=1)
    return np.maximum(y, np.abs(x))


def limit(x, ceiling_dbtp, sr=SR, window_ms=5.0):
    """A look-ahead peak limiter: where the true peak rises above the ceiling,
    the gain dips smoothly (over window_ms before and after) so that it is
    under the ceiling there; everywhere else the gain stays 1. No random
    parts and no state: the same clip always gives the same samples."""
    ceiling = 10.0 ** (ceiling_dbtp / 20.0)
    env = _peak_envelope(x)
    need = np.minimum(1.0, ceiling / np.maximum(env, 1e-12))
    if need.min() >= 1.0:
        return x
    w = max(1, int(window_ms * sr / 1000))
    padded = np.concatenate((np.ones(w), need, np.ones(w)))
    # the smallest gain needed within w samples either side, then smoothed by
    # a moving average as wide: the average over a window that lies inside the
    # minimum's reach is never above the gain needed at its centre
    windows = np.lib.stride_tricks.sliding_window_view(padded, 2 * w + 1)
    low = windows.min(axis=1)
    padded = np.pad(low, w, mode="edge")  # low[0] is no more than what the first w samples need
    gain = np.convolve(padded, np.ones(2 * w + 1) / (2 * w + 1), mode="valid")
    return x * gain


def match_loudness(x, target_lufs=VOICE_LUFS, ceiling_dbtp=VOICE_PEAK_DBTP, sr=SR):
    """Scales a voice line to the target loudness; peaks that would rise above
    the ceiling are limited, and the scaling repeated for what limiting took."""
    x = np.asarray(x, dtype=np.float64)
    for _ in range(6):
        x = x * 10.0 ** ((target_lufs - integrated_lufs(x, sr)) / 20.0)
        if true_peak_dbtp(x, sr) <= ceiling_dbtp:
            break
        x = limit(x, ceiling_dbtp, sr)
    return x


def run(clips, notes, voice_lines, hero_pairs, fail_fx, fail_lines, decoded):
    """clips: resource -> samples; decoded: voice line -> its coded file's
    samples as decoded. Returns report lines; raises SystemExit on a failure."""
    report, problems = [], []
    for res in voice_lines:
        lufs, peak = integrated_lufs(decoded[res]), true_peak_dbtp(decoded[res])
        report.append(f"  {res}: {lufs:.1f} LUFS, true peak {peak:.1f} dBTP (as decoded)")
        if abs(lufs - VOICE_LUFS) > VOICE_LUFS_TOLERANCE:
            problems.append(f"{res} is {lufs:.1f} LUFS loud (voice lines: {VOICE_LUFS:.0f} "
                            f"within {VOICE_LUFS_TOLERANCE} LU)")
        if peak > VOICE_PEAK_DBTP:
            problems.append(f"{res} peaks at {peak:.1f} dBTP (at most {VOICE_PEAK_DBTP:.0f} allowed)")
    for res in notes + voice_lines:
        loss = high_pass_loss_db(clips[res])
        report.append(f"  {res}: {loss:.1f} dB through {HIGH_PASS_HZ:.0f} Hz")
        if loss < -MAX_LOSS_DB:
            problems.append(f"{res} loses {-loss:.1f} dB through the {HIGH_PASS_HZ:.0f} Hz high-pass "
                            f"(at most {MAX_LOSS_DB:.0f} allowed)")
    for hero, (high, low) in hero_pairs.items():
        fh, fl = pitch_hz(clips[high]), pitch_hz(clips[low])
        ch, cl = centroid_hz(clips[high]), centroid_hz(clips[low])
        report.append(f"  {hero}: high {fh:.0f} Hz (centre {ch:.0f}), low {fl:.0f} Hz (centre {cl:.0f})")
        if not (fh > fl and ch > cl):
            problems.append(f"{hero}'s high note is not higher than its low note "
                            f"(pitch {fh:.0f} / {fl:.0f} Hz, centre {ch:.0f} / {cl:.0f} Hz)")
    loudest_fx = max(rms_db(clips[r]) for r in fail_fx)
    quietest_line = min(rms_db(clips[r]) for r in fail_lines)
    report.append(f"  fail effect {loudest_fx:.1f} dBFS RMS at most, hero fail lines {quietest_line:.1f} at least")
    if loudest_fx > quietest_line - FAIL_FX_BELOW_LINE_DB:
        problems.append(f"the fail effect ({loudest_fx:.1f} dBFS RMS) covers a hero's fail line "
                        f"({quietest_line:.1f}); keep it {FAIL_FX_BELOW_LINE_DB:.0f} dB below")
    if problems:
        raise SystemExit("sound checks failed:\n  " + "\n  ".join(problems))
    return report
