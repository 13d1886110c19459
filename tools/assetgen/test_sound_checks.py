"""Tests of assetgen's loudness meter, true-peak meter and limiter, its speech
engines and the measures that choose a speaker's voice.

Run: /usr/bin/python3 -m unittest discover -s tools/assetgen -p 'test_*.py'
"""
import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

import numpy as np  # noqa: E402

import checks  # noqa: E402
import speech  # noqa: E402
import voicemeasures as vm  # noqa: E402
import voices  # noqa: E402
from audio import SR  # noqa: E402


def sine(freq, dbfs, seconds, phase=0.0, sr=SR):
    t = np.arange(int(round(seconds * sr))) / sr
    return 10 ** (dbfs / 20) * np.sin(2 * np.pi * freq * t + phase)


def stereo(x):
    return np.stack([x, x], axis=1)


def biquad_reference(x, b, a):
    """The direct form, sample by sample, to hold the fast filter against."""
    y = np.zeros_like(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        y[i] = b[0] * v + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2
        x2, x1, y2, y1 = x1, v, y1, y[i]
    return y


class KWeighting(unittest.TestCase):
    def test_coefficients_at_48k_are_the_standards(self):
        (b1, a1), (b2, a2) = checks.k_weighting_coefficients(48000)
        np.testing.assert_allclose(b1, [1.53512485958697, -2.69169618940638, 1.19839281085285], atol=1e-9)
        np.testing.assert_allclose(a1, [1.0, -1.69065929318241, 0.73248077421585], atol=1e-9)
        np.testing.assert_allclose(b2, [1.0, -2.0, 1.0])
        np.testing.assert_allclose(a2, [1.0, -1.99004745483398, 0.99007225036621], atol=1e-9)

    def test_spectral_filter_equals_the_direct_form(self):
        x = np.random.default_rng(5).uniform(-1, 1, 6000)
        stages = checks.k_weighting_coefficients(SR)
        want = biquad_reference(biquad_reference(x, *stages[0]), *stages[1])
        np.testing.assert_allclose(checks._filter_fft(x, stages, SR), want, atol=1e-9)


class Loudness(unittest.TestCase):
    def test_integrated_loudness(self):
        cases = [  # (what, samples, LUFS, tolerance)
            ("1 kHz at -23 dBFS in both channels", stereo(sine(1000, -23, 20)), -23.0, 0.1),
            ("1 kHz at -33 dBFS", stereo(sine(1000, -33, 20)), -33.0, 0.1),
            ("a mono clip counts as its two equal channels", sine(1000, -23, 20), -23.0, 0.1),
            ("one channel alone is 3 dB softer", np.stack([sine(1000, -23, 20), np.zeros(20 * SR)], 1),
             -26.01, 0.1),
            ("the relative gate drops the soft parts: -36 / -23 / -36 dBFS",
             stereo(np.concatenate([sine(1000, -36, 10), sine(1000, -23, 20), sine(1000, -36, 10)])), -23.0, 0.1),
            ("the absolute gate drops silence: -72 / -36 / -23 / -36 / -72 dBFS",
             stereo(np.concatenate([sine(1000, -72, 10), sine(1000, -36, 10), sine(1000, -23, 20),
                                    sine(1000, -36, 10), sine(1000, -72, 10)])), -23.0, 0.1),
            ("a clip shorter than a block is one block", sine(1000, -23, 0.2), -23.0, 0.15),
            ("the K-weighting's shelf: 4 kHz is about 3.5 dB louder", sine(4000, -23, 5), -19.5, 0.4),
            ("silence", np.zeros(SR), -70.0, 0.0),
        ]
        for what, x, lufs, tol in cases:
            with self.subTest(what):
                self.assertAlmostEqual(checks.integrated_lufs(x), lufs, delta=tol)

    def test_true_peak_between_samples(self):
        cases = [  # (what, samples, dBTP)
            ("a slow sine peaks on its samples", sine(1000, -6, 1), -6.0),
            ("fs/4 at 45 degrees: samples at -3 dB of the peak", sine(SR / 4, 0, 1, np.pi / 4), 0.0),
            ("fs/4 at 45 degrees, -6 dBFS", sine(SR / 4, -6, 1, np.pi / 4), -6.0),
            ("fs/6 at 30 degrees", sine(SR / 6, -3, 1, np.pi / 6), -3.0),
        ]
        for what, x, dbtp in cases:
            with self.subTest(what):
                self.assertAlmostEqual(checks.true_peak_dbtp(x), dbtp, delta=0.1)
        # the plain sample peak misses what the oversampled one finds
        x = sine(SR / 4, 0, 1, np.pi / 4)
        self.assertAlmostEqual(20 * np.log10(np.max(np.abs(x))), -3.01, delta=0.01)


class Matching(unittest.TestCase):
    def peaky(self):
        """A speech-like clip: a soft tone with a few sharp, loud clicks."""
        x = sine(300, -30, 3) * (1 + 0.5 * np.sin(2 * np.pi * 3 * np.arange(3 * SR) / SR))
        for at in (0.5, 1.3, 2.2):
            i = int(at * SR)
            x[i:i + 48] += 0.9 * np.hanning(48)
        return x

    def test_loud_peaks_are_limited_and_the_loudness_still_met(self):
        x = self.peaky()
        self.assertGreater(checks.true_peak_dbtp(x) - checks.integrated_lufs(x), 15)  # needs limiting
        y = checks.match_loudness(x, -16.0, -2.0)
        self.assertAlmostEqual(checks.integrated_lufs(y), -16.0, delta=0.05)
        self.assertLessEqual(checks.true_peak_dbtp(y), -2.0 + 0.05)
        np.testing.assert_array_equal(y, checks.match_loudness(self.peaky(), -16.0, -2.0))

    def test_a_clip_under_the_ceiling_is_only_scaled(self):
        x = sine(1000, -30, 2)
        y = checks.match_loudness(x, -16.0, -1.0)
        ratio = y[np.abs(x) > 1e-6] / x[np.abs(x) > 1e-6]
        self.assertLess(np.ptp(ratio), 1e-9 * ratio[0])
        self.assertIs(checks.limit(x, -1.0), x)


class Text(unittest.TestCase):
    def test_czech_syllables(self):
        cases = [("Ahoj", 2), ("Au!", 1), ("Ou!", 1), ("Ojoj!", 2), ("vlk", 1), ("Brno", 2),
                 ("Kvák kvák! Paráda!", 5), ("Zvládli jsme to!", 4), ("Poslouchej", 3),
                 ("Hurá! Máš novou úroveň!", 8), ("Šipka doleva je vysoký tón,", 10)]
        for text, n in cases:
            with self.subTest(text):
                self.assertEqual(speech.syllables(text), n)

    def test_festival_reads_latin2_and_refuses_what_it_cannot_hold(self):
        voice = speech.Festival("dita", 200, 30)
        script = voice.script("Ťukni, šipka, žabák, tučňák, úroveň", "out.wav").encode(speech.FESTIVAL_CODING)
        for letter, byte in (("Ť", 0xAB), ("š", 0xB9), ("ž", 0xBE), ("ň", 0xF2), ("ú", 0xFA), ("č", 0xE8)):
            with self.subTest(letter):
                self.assertIn(bytes([byte]), script)
        for text in ("Ahoj…", "Hurá 🎉", 'Řekni "ahoj"', "a\\b"):
            with self.subTest(text):
                with self.assertRaises(ValueError):
                    voice.raw(text, "/nonexistent")


@unittest.skipUnless(speech.Festival("dita", 0, 0).available(), "Festival's Czech voices are not installed")
class FestivalSpeech(unittest.TestCase):
    def test_the_same_line_gives_the_same_samples_and_its_own_words(self):
        voice = voices.FESTIVAL["Narrator"]
        text = "Šipka doleva je vysoký tón, ťukni!"
        a, b = speech.speak(text, voice), speech.speak(text, voice)
        np.testing.assert_array_equal(a.samples, b.samples)
        self.assertEqual(a.words(), ["Šipka", "doleva", "je", "vysoký", "tón", "ťukni"])
        starts = [a.word_start(i) for i in range(6)]
        self.assertEqual(starts, sorted(starts))
        self.assertLess(starts[-1], len(a.samples) / SR)
        self.assertEqual(speech.clipped_samples(a.raw), 0)
        self.assertAlmostEqual(checks.integrated_lufs(a.samples), checks.VOICE_LUFS, delta=0.05)

    def test_a_missing_diphone_is_counted(self):
        # a word-initial long u after a pause is not among dita's recordings
        spoken = speech.speak("Úroveň.", speech.Festival("dita", 215, 35))
        self.assertGreater(spoken.info["missing_diphones"], 0)


class VoiceChoice(unittest.TestCase):
    def test_falls_back_to_espeak_without_festival(self):
        saved = speech.FESTIVAL
        speech.FESTIVAL = "festival-not-installed"
        try:
            said = []
            self.assertIs(voices.voice_of("Narrator", said.append), voices.ESPEAK["Narrator"])
            self.assertIn("Narrator speaks with espeak-ng", said[0])
        finally:
            speech.FESTIVAL = saved

    def test_the_rule(self):
        espeak = {"line": "x", "clipped": 0, "missing": 0, "loss300": -1.0, "per_syllable": 0.3,
                  "voiced": 0.4, "flatness": 0.006, "range": 8.0, "movement": 12.0}
        good = dict(espeak, voiced=0.7, flatness=0.002, range=6.0, movement=10.0, per_syllable=0.25)
        cases = [  # (what, change to Festival's line, favoured, reason)
            ("clearer, natural melody and pace", {}, True, ""),
            ("a clipped sample", {"clipped": 3}, False, "clipped"),
            ("a missing diphone", {"missing": 1}, False, "diphones missing"),
            ("lost on a small speaker", {"loss300": -13.0}, False, "300 Hz"),
            ("too fast", {"per_syllable": 0.15}, False, "per syllable"),
            ("less clearly voiced", {"voiced": 0.35}, False, "voiced share"),
            ("noisier", {"flatness": 0.01}, False, "flatness"),
            ("a monotone", {"range": 2.0}, False, "pitch range"),
            ("a warble", {"movement": 30.0}, False, "pitch movement"),
        ]
        for what, change, favoured, reason in cases:
            with self.subTest(what):
                ok, reasons = vm.festival_favoured([espeak] * 3, [dict(good, **change)] * 3)
                self.assertEqual(ok, favoured)
                if reason:
                    self.assertIn(reason, " ".join(reasons))

    def test_every_speaker_has_both_voices_and_a_choice(self):
        for speaker in ["Narrator"] + list(voices.HERO_LINES):
            with self.subTest(speaker):
                self.assertIn(voices.CHOSEN[speaker], ("festival", "espeak-ng"))
                self.assertIsInstance(voices.ESPEAK[speaker], speech.Espeak)
                self.assertIsInstance(voices.FESTIVAL[speaker], speech.Festival)


if __name__ == "__main__":
    unittest.main()
