// The game's module of the executables: its build list and its own flags.
#include <string>
#include <string_view>

#include "app/common/AppOptions.h"
#include "app/common/CommandLine.h"
#include "app/common/GameSetup.h"
#include "app/common/GameOptions.h"
#include "scenes/GameScenes.h"

namespace hopsa {
namespace {
GameOptions gOptions;

void AddFlags(CommandLine& cl) {
  gOptions = GameOptions{};
  cl.Text("inputs", "FILE.json",
          "headless only: scripted input at engine times, [{\"time\":1.0,\"key\":\"Space\"}, {\"time\":2.0,\"click\":[x,y]}, {\"time\":2.5,\"touch\":[x,y]}, {\"time\":3.0,\"text\":\"abc\"}, {\"time\":9.0,\"window\":[w,h]}]; a key, click or touch may add \"stamp\": its own press time (at most its time)",
          gOptions.inputsFile);
  cl.Flag("autoplay", "headless only: a perfect player plays every level", gOptions.autoplay);
  cl.Option("emulate", "PLATFORM", "run as a phone would: android or ios (platform, touch from the mouse)",
            [](std::string_view v) -> std::string {
              gOptions.emulate = ParseEmulatedPlatform(v);
              if (!gOptions.emulate) return "--emulate needs android or ios, not '" + std::string(v) + "'";
              return {};
            });
}

// The scripted input and the perfect player drive the headless backend, so
// without --headless they are refused before a window or the mixer opens.
bool CheckOptions(const AppOptions& o, std::string& error) {
  if (o.headless) return true;
  if (gOptions.inputsFile) error = "--inputs needs --headless (scripted input drives only the headless run)";
  else if (gOptions.autoplay) error = "--autoplay needs --headless (the perfect player plays only a headless run)";
  return error.empty();
}

GameSetupRegistrar gRegistrar{{
    .name = "Hopsa",
    .order = 0,
    .addFlags = AddFlags,
    .scenes = GameScenes,
    .checkOptions = CheckOptions,
    .beforeFirstScene = [](const AppOptions&, std::string& error) { return ApplyGameOptions(gOptions, error); },
}};
}  // namespace
}  // namespace hopsa
