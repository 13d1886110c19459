#pragma once
#include <string>
#include <vector>

#include "app/common/GameSetup.h"
#include "engine/SceneManager.h"

namespace hopsa {

// Exit statuses of the executables.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;   // the run could not be done (no window, unwritable file)
constexpr int kExitUsage = 2;     // bad command line

// The scenes of every registered game module, then the demo scenes.
std::vector<SceneEntry> ComposeBuildList(const std::vector<GameSetup>& setups);

// A whole run of a desktop executable: flags (the standard ones and every
// game module's), services, the build list, the trace, then frames headless
// (manual clock, offscreen drawing) or in a window, and the screenshot after
// the last frame. Returns the exit status.
int RunApp(const std::string& program, int argc, const char* const* argv);

}  // namespace hopsa
