"""Czech voice lines, spoken by espeak-ng with one voice per hero."""

# espeak-ng voice, speed (words per minute) and pitch (0-99) of each speaker
VOICES = {
    "Narrator": ("cs+f3", 140, 50),
    "Tumbo": ("cs+m3", 130, 28),
    "Kirra": ("cs+f3", 145, 35),
    "Oskel": ("cs+croak", 145, 62),
    "Vesna": ("cs+f5", 140, 70),
    "Lidka": ("cs+f2", 155, 99),
}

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
