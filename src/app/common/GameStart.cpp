/*
 * Takes a run from its raw arguments to a loaded first scene, in stages that the platform's loop
 * owner calls in turn. Options and the module list pass from stage to stage, while the asset root,
 * build list, trace and random seed are left in engine-wide state for the scenes. An empty result
 * means "go on" from ReadCommandLine but "stop" from PrepareGame, which puts the status in
 * `exitStatus`.
 */
#include "app/common/GameStart.h"

#include <chrono>
#include <cstdio>

#include "app/common/AssetFolder.h"
#include "app/common/CommandLine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "scenes/DemoScene.h"

namespace hopsa {
namespace {
void PrintUsageError(const std::string& program, const std::string& message, const std::string& usageLine) {
  std::fprintf(stderr, "%s: %s\n%s\n", program.c_str(), message.c_str(), usageLine.c_str());
}

std::string SceneNames() {
  std::string s;
  for (int i = 0; i < SceneManager::SceneCount(); ++i) s += (i ? ", " : "") + SceneManager::NameOf(i);
  return s;
}
}  // namespace

// A scene's place in this list is its build index, so the modules' scenes keep the order of
// `setups`. A module without scenes leaves the function empty, and calling an empty std::function
// would throw.
std::vector<SceneEntry> ComposeBuildList(const std::vector<GameSetup>& setups) {
  std::vector<SceneEntry> list;
  for (auto& s : setups)
    if (s.scenes)
      for (auto& e : s.scenes()) list.push_back(std::move(e));
  for (auto& e : DemoScenes()) list.push_back(std::move(e));
  return list;
}

std::optional<int> ReadCommandLine(const std::string& program, int argc, const char* const* argv,
                                   const std::string& executableDir, const std::vector<GameSetup>& setups,
                                   AppOptions& o, std::string& usageLine) {
  CommandLine cl(program);
  o.AddTo(cl);
  for (auto& s : setups)
    if (s.addFlags) s.addFlags(cl);
  // Taken once every module has added its flags, and handed back to the caller because PrepareGame
  // prints it too.
  usageLine = cl.UsageLine();
  if (!cl.Parse(argc, argv)) {
    PrintUsageError(program, cl.error(), usageLine);
    return kExitUsage;
  }
  if (cl.helpRequested()) {
    std::fputs(cl.Help().c_str(), stdout);
    return kExitOk;
  }
  // A window keeps its own preference file and keyring anyway.
  if (o.persist && !o.headless) {
    PrintUsageError(program, "--persist needs --headless (a window always uses its preference file and keyring)",
                    usageLine);
    return kExitUsage;
  }
  // The modules' checks may read game data (--level looks its record up).
  std::string error;
  auto assets = LocateAssetFolder(o.assets, executableDir, error);
  if (!assets) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return kExitFailure;
  }
  Resources::SetRoot(*assets);
  for (auto& s : setups) {
    // The first failing check ends the loop, so its message alone is printed.
    if (s.checkOptions && !s.checkOptions(o, error)) {
      PrintUsageError(program, error, usageLine);
      return kExitUsage;
    }
  }
  return std::nullopt;
}

std::optional<int> PrepareGame(const std::string& program, const std::string& usageLine, const AppOptions& o,
                               const std::vector<GameSetup>& setups, int& exitStatus) {
  // Set before the lookup below: BuildIndexOf and SceneNames both work on this list.
  SceneManager::SetBuildList(ComposeBuildList(setups));
  int startScene = 0;
  if (o.scene) {
    startScene = SceneManager::BuildIndexOf(*o.scene);
    if (startScene < 0) {
      PrintUsageError(program, "unknown scene '" + *o.scene + "' (scenes: " + SceneNames() + ")", usageLine);
      exitStatus = kExitUsage;
      return std::nullopt;
    }
  }
  if (o.trace && !Trace::OpenFile(*o.trace)) {
    std::fprintf(stderr, "%s: cannot write the trace file %s\n", program.c_str(), o.trace->c_str());
    exitStatus = kExitFailure;
    return std::nullopt;
  }
  // A given seed wins, even 0, since its presence is tested. Without one a headless run repeats
  // the same numbers, while a window takes its seed from the clock.
  uint64_t seed = o.seed ? *o.seed
                         : o.headless ? AppOptions::kDefaultHeadlessSeed
                                      : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);
  return startScene;
}

bool EnterFirstScene(const AppOptions& o, const std::vector<GameSetup>& setups, int startScene) {
  for (auto& s : setups) {
    std::string error;
    if (s.beforeFirstScene && !s.beforeFirstScene(o, error)) {
      Log::Error(s.name + ": " + error);
      World::Reset();
      return false;
    }
  }
  SceneManager::LoadSceneNow(startScene);
  return true;
}

void FinishGame() { Trace::Close(); }

}  // namespace hopsa
