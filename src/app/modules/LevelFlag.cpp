// The level scene's flag of the executables: --level HERO:DIFFICULTY chooses
// the level record that the level scene plays, as a difficulty button of the
// level select does (`hopsa --scene Level --level Vesna:Nightmare`).
#include <optional>
#include <string>

#include "app/common/AppOptions.h"
#include "app/common/CommandLine.h"
#include "app/common/GameSetup.h"
#include "game/level/LevelLibrarySO.h"
#include "game/shell/AppState.h"

namespace hopsa {
namespace {

std::optional<std::string> gLevel;

GameSetupRegistrar gRegistrar{{
    .name = "Level",
    .order = 1,  // after the game's module, so its flags come first in the help
    .addFlags =
        [](CommandLine& cl) {
          gLevel.reset();
          cl.Text("level", "HERO:DIFFICULTY",
                  "the level record the level scene plays, e.g. Tumbo:Easy (with --scene Level)", gLevel);
        },
    .scenes = nullptr,
    // Before the first scene, so the level scene finds the record where the
    // level select leaves it.
    .beforeFirstScene =
        [](const AppOptions&, std::string& error) {
          if (!gLevel) return true;
          auto record = LevelLibrarySO::ByName(*gLevel, error);
          if (!record) return false;
          AppState::levelSO = *record;
          return true;
        },
    .afterLastFrame = nullptr,
}};

}  // namespace
}  // namespace hopsa
