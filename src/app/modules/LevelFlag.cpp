// The level scene's flag of the executables: --level HERO:DIFFICULTY chooses
// the level record that the level scene plays, as a difficulty button of the
// level select does (`hopsa --scene Level --level Vesna:Nightmare`).
#include <optional>
#include <string>
#include <string_view>

#include "app/common/AppOptions.h"
#include "app/common/CommandLine.h"
#include "app/common/GameSetup.h"
#include "game/level/LevelLibrarySO.h"
#include "game/shell/AppState.h"

namespace hopsa {
namespace {

// The record --level names, looked up while the command line is read so that
// a bad name is a command-line error (usage line, status 2).
std::optional<LevelSO> gLevel;

GameSetupRegistrar gRegistrar{{
    .name = "Level",
    .order = 1,  // after the game's module, so its flags come first in the help
    .addFlags =
        [](CommandLine& cl) {
          gLevel.reset();
          cl.Option("level", "HERO:DIFFICULTY",
                    "the level record the level scene plays, e.g. Tumbo:Easy (with --scene Level)",
                    [](std::string_view value) -> std::string {
                      std::string error;
                      gLevel = LevelLibrarySO::ByName(std::string(value), error);
                      return gLevel ? std::string() : error;
                    });
        },
    .scenes = nullptr,
    .checkOptions = nullptr,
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
