"""Czech speech from two synthesisers: Festival with its Czech diphone voices
(cut from recorded speech) and espeak-ng (a formant synthesiser).

Each voice line is spoken, resampled to 48 kHz, trimmed of silence, faded at
its ends and scaled to the common loudness (checks.match_loudness). Both
synthesisers are deterministic here: Festival's Czech voices vary their
pauses and melodies at random unless told not to, and are told not to.

Where Festival or a Czech voice of it is missing, every line falls back to
espeak-ng with the speaker's espeak-ng settings (and the generator says so).
"""
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

import numpy as np

import checks
from audio import SR, fade_tail, read_wav

FESTIVAL = "festival"
FESTIVAL_VOICE_DIR = Path("/usr/share/festival/voices/czech")
# Festival's Czech voices read their text as ISO-8859-2 (Latin-2): UTF-8 bytes
# are taken for unknown words and spoken as such.
FESTIVAL_CODING = "iso-8859-2"


class Espeak:
    """An espeak-ng voice: variant, speed (words per minute), pitch (0-99)."""
    engine = "espeak-ng"

    def __init__(self, voice, speed, pitch, amplitude=120):
        self.voice, self.speed, self.pitch, self.amplitude = voice, speed, pitch, amplitude

    def __repr__(self):
        return f"espeak-ng {self.voice} -s {self.speed} -p {self.pitch}"

    def available(self):
        return shutil.which("espeak-ng") is not None

    def raw(self, text, tmp):
        """Speaks text into a WAV file in tmp at the synthesiser's own rate:
        (its path, what else the synthesiser told: nothing here)."""
        path = Path(tmp) / "espeak.wav"
        subprocess.run(["espeak-ng", "-v", self.voice, "-s", str(self.speed), "-p", str(self.pitch),
                        "-a", str(self.amplitude), "-w", str(path), text], check=True)
        return path, None


class Festival:
    """A Festival Czech diphone voice (dita, krb, machac) with its mean pitch
    (Hz), pitch excursion (f0_std, tenths of the mean per contour step) and a
    duration stretch (1 = the voice's own pace, more is slower)."""
    engine = "festival"

    def __init__(self, voice, f0_mean, f0_std, stretch=1.0):
        self.voice, self.f0_mean, self.f0_std, self.stretch = voice, f0_mean, f0_std, stretch

    def __repr__(self):
        return f"festival {self.voice} f0 {self.f0_mean} Hz std {self.f0_std} stretch {self.stretch}"

    def available(self):
        return (shutil.which(FESTIVAL) is not None
                and (FESTIVAL_VOICE_DIR / f"czech_{self.voice}" / "festvox" / f"czech_{self.voice}.scm").is_file())

    def script(self, text, wav):
        """The Scheme that speaks text into wav and prints each word's start time."""
        if '"' in text or "\\" in text:
            raise ValueError(f"a voice line may not hold quotes or backslashes: {text!r}")
        return (f"(voice_czech_{self.voice})\n"
                "(set! czech-randomize nil)\n"
                # the voices scale their output by 1.8, which clips some lines;
                # the loudness is matched afterwards anyway
                "(set! czech-volume-scale* 1.0)\n"
                f"(set! czech-int-simple-params* '((f0_mean {self.f0_mean}) (f0_std {self.f0_std})))\n"
                "(set! int_general_params (cons (list 'targ_func czech-int-targets) czech-int-simple-params*))\n"
                f"(Parameter.set 'Duration_Stretch {self.stretch})\n"
                f'(set! utt1 (Utterance Text "{text}"))\n'
                "(utt.synth utt1)\n"
                f'(utt.save.wave utt1 "{wav}" \'riff)\n'
                "(mapcar (lambda (w) (format t \"word %s %f\\n\" (item.name w)\n"
                "  (item.feat w \"R:SylStructure.daughter1.daughter1.segment_start\")))\n"
                "  (utt.relation.items utt1 'Word))\n")

    def raw(self, text, tmp):
        """As Espeak.raw; Festival also tells each word's start and the diphones it lacked."""
        path = Path(tmp) / "festival.wav"
        scm = Path(tmp) / "line.scm"
        try:
            scm.write_bytes(self.script(text, path).encode(FESTIVAL_CODING))
        except UnicodeEncodeError as e:
            raise ValueError(f"Festival's Czech voices read ISO-8859-2, which cannot hold {e.object[e.start]!r} "
                             f"in {text!r}") from None
        done = subprocess.run([FESTIVAL, "-b", str(scm)], check=True, capture_output=True)
        words = [(m.group(1).decode(FESTIVAL_CODING), float(m.group(2)))
                 for m in re.finditer(rb"^word (\S+) ([0-9.]+)$", done.stdout, re.M)]
        missing = len(re.findall(rb"using default diphone", done.stdout + done.stderr))
        return path, {"words": words, "missing_diphones": missing}


class Spoken:
    """One spoken line: its samples at 48 kHz (trimmed, faded, loudness
    matched), the synthesiser's raw samples, where the trim began (seconds of
    the synthesiser's timing), the peak-to-loudness ratio before limiting and,
    from Festival, each word's start and the diphones it lacked."""

    def __init__(self, samples, raw, offset, plr, info):
        self.samples, self.raw, self.offset, self.plr, self.info = samples, raw, offset, plr, info or {}

    def word_start(self, index):
        """Seconds into the clip at which the word with this index begins (Festival only)."""
        return round(max(0.0, self.info["words"][index][1] - self.offset), 3)

    def words(self):
        return [w for w, _ in self.info.get("words", [])]


def clipped_samples(x):
    """Samples of a raw synthesiser output at full scale (at most one step below it)."""
    return int(np.sum(np.abs(x) >= 32766.0 / 32768.0))


def speak(text, voice):
    """Speaks text with voice (Espeak or Festival): a Spoken line."""
    with tempfile.TemporaryDirectory() as tmp:
        raw_path, info = voice.raw(text, tmp)
        raw, _ = read_wav(raw_path)
        res = Path(tmp) / "res.wav"
        subprocess.run(["sox", "-R", "-V1", str(raw_path), "-D", "-b", "16", "-r", str(SR), str(res)], check=True)
        x, rate = read_wav(res)
    assert rate == SR
    thr = 0.02 * np.max(np.abs(x))
    loud = np.nonzero(np.abs(x) > thr)[0]
    a = max(0, loud[0] - int(0.01 * SR))
    b = min(len(x), loud[-1] + int(0.08 * SR))
    x = x[a:b].copy()
    n_in = int(0.004 * SR)
    x[:n_in] *= np.linspace(0.0, 1.0, n_in)
    x = fade_tail(x, 30)
    plr = checks.true_peak_dbtp(x) - checks.integrated_lufs(x)
    # a little below the ceiling: Vorbis coding raises peaks a little
    x = checks.match_loudness(x, checks.VOICE_LUFS, checks.VOICE_PEAK_DBTP - checks.CODING_MARGIN_DB)
    return Spoken(x, raw, a / SR, plr, info)


def words(text):
    """Words of a text as Festival counts them (letters only, punctuation dropped)."""
    return re.findall(r"[^\W\d_]+", text)


def word_count(text):
    return len(words(text))


CZECH_VOWELS = "aeiouyáéěíóúůý"


def syllables(text):
    """Syllables of a Czech text: its vowel groups (the diphthongs ou, au, eu
    are one, other neighbouring vowels two) and its syllabic r and l (between
    consonants or after one at a word's end, as in "vlk" or "Brno")."""
    count = 0
    for word in re.findall(r"[^\W\d_]+", text.lower()):
        i = 0
        while i < len(word):
            c = word[i]
            if c in CZECH_VOWELS:
                count += 1
                if word[i:i + 2] in ("ou", "au", "eu"):
                    i += 1
            elif c in "rl":
                before = i > 0 and word[i - 1] not in CZECH_VOWELS
                after = i + 1 >= len(word) or word[i + 1] not in CZECH_VOWELS
                if before and after:
                    count += 1
            i += 1
    return count
