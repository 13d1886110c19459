"""Checks of the generated sounds for small speakers (a phone's or a tablet's).

A small speaker plays almost nothing below about 300 Hz. Every note, click and
voice line must keep most of its energy above that: through a 300 Hz
high-pass (second order, 12 dB per octave, like such a speaker's roll-off) no
clip may lose more than 12 dB. Each hero's high note must be higher than its
low note (its strongest partial and its spectral centre alike), and the shared fail effect
must stay well below the hero's own fail lines, which play with it when a life
is lost. A failed check stops the generator with the figures.
"""
import numpy as np

from audio import SR

HIGH_PASS_HZ = 300.0
MAX_LOSS_DB = 12.0
FAIL_FX_BELOW_LINE_DB = 6.0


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


def run(clips, notes, voice_lines, hero_pairs, fail_fx, fail_lines):
    """clips: resource -> samples. Returns report lines; raises SystemExit on a failure."""
    report, problems = [], []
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
