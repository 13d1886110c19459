"""Czech voice lines and the voice of each speaker.

Every speaker has an espeak-ng voice and a Festival one. The one that speaks
is the speaker's CHOSEN engine: Festival's diphone voices where the measures
of tools/assetgen/compare-voices favour them over espeak-ng on the speaker's
lines (clearer voicing, a natural melody and pace, nothing clipped or
missing), espeak-ng elsewhere and wherever Festival is not installed.
"""
from speech import Espeak, Festival

# espeak-ng voice, speed (words per minute) and pitch (0-99) of each speaker
ESPEAK = {
    "Narrator": Espeak("cs+f3", 140, 50),
    "Tumbo": Espeak("cs+m3", 130, 28),
    "Kirra": Espeak("cs+f3", 145, 35),
    "Oskel": Espeak("cs+croak", 145, 62),
    "Vesna": Espeak("cs+f5", 140, 70),
    "Lidka": Espeak("cs+f2", 155, 99),
}

# Festival voice (dita: a woman, krb: a child, machac: a man), mean pitch in
# Hz, pitch excursion and duration stretch of each speaker: each keeps the
# pitch of its espeak-ng voice, with a livelier melody than the voices' own
# and a pace for small children.
FESTIVAL = {
    "Narrator": Festival("dita", 215, 35, 1.1),
    "Tumbo": Festival("machac", 100, 30, 1.2),
    "Kirra": Festival("dita", 200, 45, 1.1),
    "Oskel": Festival("krb", 190, 35, 1.15),
    "Vesna": Festival("krb", 260, 35, 1.15),
    "Lidka": Festival("krb", 320, 35, 1.1),
}

# The engine each speaker speaks with, as compare-voices decided it.
CHOSEN = {
    "Narrator": "festival",
    "Tumbo": "festival",
    "Kirra": "festival",
    "Oskel": "festival",
    "Vesna": "festival",
    "Lidka": "festival",
}


def voice_of(speaker, report=print):
    """The voice that speaks for speaker: its chosen one, or espeak-ng where
    Festival or the Czech voice it needs is not installed."""
    if CHOSEN[speaker] == "festival":
        voice = FESTIVAL[speaker]
        if voice.available():
            return voice
        report(f"  Festival or its voice czech_{voice.voice} is missing: {speaker} speaks with espeak-ng")
    return ESPEAK[speaker]

HERO_LINES = {
    "Tumbo": {
        "Fail1": "Jejda!",
        "Fail2": "Ajaj!",
        "LevelCompleted": "Hurá! Dokázali jsme to!",
        "Presentation": "Ahoj, já jsem medvěd Tumbo. Rád běhám a bubnuju!",
    },
    "Kirra": {
        "Fail1": "Ups!",
        "Fail2": "Ajaj, to nevyšlo.",
        "LevelCompleted": "Výborně! Jsi šikula!",
        "Presentation": "Ahoj, já jsem liška Kirra. Pojď si se mnou zahrát!",
    },
    "Oskel": {
        "Fail1": "Kvák! Jejda!",
        "Fail2": "Ou!",
        "LevelCompleted": "Kvák kvák! Paráda!",
        "Presentation": "Kvák! Já jsem žabák Oskel. Skáču do rytmu!",
    },
    "Vesna": {
        "Fail1": "Jejdamane!",
        "Fail2": "To nevadí, znovu!",
        "LevelCompleted": "Jupí! To se povedlo!",
        "Presentation": "Ahoj, já jsem zajíček Vesna. Ráda hopsám!",
    },
    "Lidka": {
        "Fail1": "Au!",
        "Fail2": "Ojoj!",
        "LevelCompleted": "Super! Zvládli jsme to!",
        "Presentation": "Ahoj, já jsem tučňák Lidka. Pojď hopsat se mnou!",
    },
}

# Where the help names each input area: the help line's text up to the start
# of the words that name the high (left) and the low (right) area. The game
# lights each area from that moment on while the help speaks.
HELP_CUES = {
    "HelpDesktop": {"high": "Poslouchej, co zahraje stroj, a pak to zopakuj.",
                    "low": "Poslouchej, co zahraje stroj, a pak to zopakuj. Šipka doleva je vysoký tón,"},
    "HelpMobile": {"high": "Poslouchej, co zahraje stroj, a pak to zopakuj.",
                   "low": "Poslouchej, co zahraje stroj, a pak to zopakuj. Ťukni vlevo pro vysoký tón,"},
}

SHARED_LINES = {
    "HelpDesktop": "Poslouchej, co zahraje stroj, a pak to zopakuj. "
                   "Šipka doleva je vysoký tón, šipka doprava je nízký tón.",
    "HelpMobile": "Poslouchej, co zahraje stroj, a pak to zopakuj. "
                  "Ťukni vlevo pro vysoký tón, vpravo pro nízký tón.",
    "LevelUnlocked1": "Hurá! Máš novou úroveň!",
    "LevelUnlocked2": "Otevřela se další úroveň!",
    # The calibration screen, when a round's taps spread too widely.
    "CalibrationRetrySound": "Ťukej přesně s cvaknutím, zkusíme to znovu.",
    "CalibrationRetrySight": "Ťukej přesně, když hvězdička blikne, zkusíme to znovu.",
}
