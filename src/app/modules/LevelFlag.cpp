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

// The record --level names, looked up once the command line is read (the
// asset folder is known then) so that a bad name is a command-line error
// (usage line, status 2).
std::optional<std::string> gLevelName;
std::optional<LevelSO> gLevel;

GameSetupRegistrar gRegistrar{{
    .name = "Level",
    .order = 1,  // after the game's module, so its flags come first in the help
    .addFlags =
        [](CommandLine& cl) {
          gLevel.reset();
          gLevelName.reset();
          cl.Text("level", "HERO:DIFFICULTY",
                  "the level record the level scene plays, e.g. Tumbo:Easy (with --scene Level)", gLevelName);
        },
    .scenes = nullptr,
    .checkOptions =
        [](const AppOptions&, std::string& error) {
          if (!gLevelName) return true;
          gLevel = LevelLibrarySO::ByName(*gLevelName, error);
          return gLevel.has_value();
        },
    // Before the first scene, so the level scene finds the record where the
    // level select leaves it.
    .beforeFirstScene =
        [](const AppOptions&, std::string&) {
          if (gLevel) AppState::levelSO = *gLevel;
          return true;
        },
}};

}  // namespace
}  // namespace hopsa
