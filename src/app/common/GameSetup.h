#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/SceneManager.h"

namespace hopsa {

class CommandLine;
struct AppOptions;

// What a game module adds to the executables: its own flags, its scenes and
// hooks around the run. A module registers itself from a static object in a
// source file under src/app/modules/ (those files are compiled into the
// executables themselves, so the registrar runs even though nothing refers to
// it; in a library the linker would drop it):
//
//   static hopsa::GameSetupRegistrar registrar{{
//       .name = "Hopsa",
//       .addFlags = [](hopsa::CommandLine& cl) { cl.Text("level", "N", "level to play", gLevel); },
//       .scenes = [] { return std::vector<hopsa::SceneEntry>{{"Home", BuildHome}, ...}; },
//   }};
//
// The build list is every module's scenes (by `order`, then name), followed
// by the demo scenes, which stay reachable with --scene Demo.
struct GameSetup {
  std::string name;
  int order = 0;
  std::function<void(CommandLine&)> addFlags;
  std::function<std::vector<SceneEntry>()> scenes;
  // Right after the command line is read, before anything opens: a false
  // return is a command-line error (the hook says why in `error`; usage line,
  // status 2).
  std::function<bool(const AppOptions&, std::string& error)> checkOptions;
  // After the backend and services are in place and the build list is set,
  // before the first scene loads. Returning false ends the run with status 1
  // (the hook says why in `error`).
  std::function<bool(const AppOptions&, std::string& error)> beforeFirstScene;
};

class GameSetups {
 public:
  static void Register(GameSetup setup);
  // Sorted by order, then name.
  static std::vector<GameSetup> All();
};

struct GameSetupRegistrar {
  explicit GameSetupRegistrar(GameSetup setup) { GameSetups::Register(std::move(setup)); }
};

}  // namespace hopsa
