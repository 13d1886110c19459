#!/usr/bin/env python3
"""scripts/check-layers on a small tree: the layer table of src/layers.txt and
one planted file per case, each refused with the rule it breaks or let through.
  tests/layering/check_layers_test.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../.."))
CHECK = os.path.join(SOURCE_DIR, "scripts", "check-layers")
with open(os.path.join(SOURCE_DIR, "src", "layers.txt")) as f:
    TABLE = f.read()
STRICT_TABLE = re.sub(r"(?m)^tolerate.*\n", "", TABLE)

# The files the planted includes name (empty: the check reads only includes).
TARGETS = [
    "src/engine/Log.h", "src/game/level/Level.h", "src/game/level/dev/DevPanel.h", "src/game/shell/SaveGame.h",
    "src/game/sound/AudioPlayer.h", "src/game/options/PlayerOptions.h", "src/template/network/RestAPI.h",
    "src/template/portal/Zubrak.h", "src/template/presentation/Jingle.h", "src/scenes/GameScenes.h",
    "src/platform/sdl/SdlBackend.h", "src/app/common/GameSetup.h", "tools/portal-sim/src/Envelope.h",
]

# (planted file, include line, the rule it breaks or None where it keeps to its layer)
CASES = [
    ("src/game/level/Plant.cpp", '#include "../shell/SaveGame.h"', "never by climbing out of its folder"),
    ("src/game/level/Plant.cpp", '#include "../shell/SaveGame.h"', "the level reports; the shell keeps progress"),
    ("src/game/level/Plant.cpp", '#include "game/shell/SaveGame.h"', "the level reports; the shell keeps progress"),
    ("src/game/level/dev/Plant.cpp", '#include "../Level.h"', "never by climbing out of its folder"),
    ("src/template/portal/Plant.cpp", '#include "game/shell/SaveGame.h"', "the template knows no game"),
    ("src/template/presentation/Plant.cpp", '#include "game/level/Level.h"', "the template knows no game"),
    ("src/template/network/Plant.cpp", '#include "game/shell/SaveGame.h"', "the client knows no game"),
    ("src/template/network/events/Plant.h", '#include "scenes/GameScenes.h"', "src/layers.txt gives network no way to scenes"),
    ("src/input_kit/Plant.cpp", '#include "scenes/GameScenes.h"', "the kit knows no scene"),
    ("src/input_kit/Plant.cpp", '#include "game/level/Level.h"', "the kit knows no game"),
    ("src/game/sound/Plant.cpp", '#include "game/level/Level.h"', "sound plays what it is told"),
    ("src/template/network/Plant.cpp", '#include "template/portal/Zubrak.h"', "the client is configured; it asks no bootstrap"),
    ("src/engine/Plant.cpp", '#include "game/level/Level.h"', "the engine knows no game"),
    ("src/engine/Plant.cpp", "#include <SDL.h>", "the engine layer knows no platform"),
    ("src/engine/Plant.cpp", '#include "platform/sdl/SdlBackend.h"', "the engine layer knows no platform or executable"),
    ("src/game/shell/Plant.cpp", "#include <curl/curl.h>", "game code asks the engine, not a platform library"),
    ("src/scenes/Plant.cpp", '#include "platform/sdl/SdlBackend.h"', "the game knows no backend"),
    ("src/game/shell/Plant.cpp", '#include "app/common/GameSetup.h"', "the game knows no backend"),
    ("src/platform/desktop/Plant.cpp", "#include <SDL.h>", "desktop services use no SDL"),
    ("src/platform/web/Plant.cpp", '#include "platform/sdl/SdlBackend.h"', "the browser has its own media"),
    ("src/platform/headless/Plant.cpp", '#include "game/level/Level.h"', "a backend serves the engine; it knows no game"),
    ("tools/portal-sim/src/Plant.cpp", '#include "engine/Log.h"', "tools know nothing of the game"),
    # Kept to the layers: beside, below, and reached through a layer in between.
    ("src/game/level/Plant.cpp", '#include "Level.h"', None),
    ("src/game/level/Plant.cpp", '#include "dev/DevPanel.h"', None),
    ("src/game/level/Plant.cpp", '#include "game/sound/AudioPlayer.h"', None),
    ("src/scenes/Plant.cpp", '#include "template/network/RestAPI.h"', None),
    ("src/scenes/Plant.cpp", '#include "game/options/PlayerOptions.h"', None),
    ("src/app/Plant.cpp", '#include "platform/sdl/SdlBackend.h"', None),
    ("src/platform/sdl/Plant.cpp", "#include <SDL.h>", None),
    ("tools/portal-sim/src/Plant.cpp", '#include "Envelope.h"', None),
]


def run_check(table, plant, include):
    with tempfile.TemporaryDirectory() as root:
        for path in TARGETS:
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            open(os.path.join(root, path), "w").close()
        with open(os.path.join(root, "src", "layers.txt"), "w") as f:
            f.write(table)
        os.makedirs(os.path.join(root, os.path.dirname(plant)), exist_ok=True)
        with open(os.path.join(root, plant), "w") as f:
            f.write("#pragma once\n" + include + "\n")
        done = subprocess.run([CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class CheckLayers(unittest.TestCase):
    def test_each_planted_include(self):
        for plant, include, rule in CASES:
            with self.subTest(plant=plant, include=include):
                status, output = run_check(STRICT_TABLE, plant, include)
                if rule is None:
                    self.assertEqual(status, 0, output)
                else:
                    self.assertEqual(status, 1, output)
                    self.assertIn(f"{plant}:2: {include}", output)
                    self.assertIn(rule, output)

    def test_a_tolerated_use_passes_with_a_note_until_its_line_goes(self):
        table = STRICT_TABLE + "tolerate network portal\n"
        include = '#include "template/portal/Zubrak.h"'
        status, output = run_check(table, "src/template/network/Plant.cpp", include)
        self.assertEqual(status, 0, output)
        self.assertIn("tolerated for now: network -> portal", output)
        # The tolerance is for that one direction only.
        status, output = run_check(table, "src/template/network/Plant.cpp", '#include "game/shell/SaveGame.h"')
        self.assertEqual(status, 1, output)

if __name__ == "__main__":
    unittest.main()
