#pragma once
// The start every platform shares, whoever owns the loop afterwards:
//
//   1. ReadCommandLine   the standard flags and every game module's; --help;
//                        the asset folder                      (exit 1 if none)
//                        each module's option check            (exit 2 on error)
//   2. (the platform)    World::Reset, the platform's services
//   3. PrepareGame       build list, start scene, trace file, random seed
//   4. (the platform)    makes its backend and attaches it
//   5. EnterFirstScene   each module's hook before the first scene, then the
//                        first scene loads                     (exit 1 on error)
//   6. (the platform)    owns the loop around World::Frame: the desktop's
//                        `while`, the headless stepped clock, the browser's
//                        animation-frame call-back
//   7. FinishGame        closes the trace
#include <optional>
#include <string>
#include <vector>

#include "app/common/AppOptions.h"
#include "app/common/GameSetup.h"
#include "engine/SceneManager.h"

namespace hopsa {

// Exit statuses of the executables.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;   // the run could not be done (no window, unwritable file, no assets)
constexpr int kExitUsage = 2;     // bad command line

// The scenes of every registered game module, then the demo scenes.
std::vector<SceneEntry> ComposeBuildList(const std::vector<GameSetup>& setups);

// Step 1. Fills `options` and `usageLine` and sets the asset folder (found
// as app/common/AssetFolder.h says, `executableDir` being where the program
// lies); returns an exit status when the run ends here (help printed: 0; no
// asset folder: 1; a bad command line, with the usage line on stderr: 2).
std::optional<int> ReadCommandLine(const std::string& program, int argc, const char* const* argv,
                                   const std::string& executableDir, const std::vector<GameSetup>& setups,
                                   AppOptions& options, std::string& usageLine);

// Step 3. Returns the start scene's build index, or nothing with the exit
// status in `exitStatus` (an unknown scene is a usage error).
std::optional<int> PrepareGame(const std::string& program, const std::string& usageLine, const AppOptions& options,
                               const std::vector<GameSetup>& setups, int& exitStatus);

// Step 5. False when a module's hook failed (logged with its module's name;
// the world is cleared while the backend still exists).
bool EnterFirstScene(const AppOptions& options, const std::vector<GameSetup>& setups, int startScene);

// Step 7.
void FinishGame();

}  // namespace hopsa
