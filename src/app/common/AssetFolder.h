#pragma once
#include <optional>
#include <string>

namespace hopsa {

// Where the game's assets are, decided once at start, in this order:
//   1. `flag` (--assets DIR), then the HOPSA_ASSETS environment variable:
//      the folder named must hold the assets, or it is an error;
//   2. "assets" beside the executable (`executableDir`), as an installed or
//      copied build ships them (the build folder links it there too);
//   3. the source tree's assets, in development builds only.
// A folder holds the assets when it has Levels/LevelLibrary.json. Returns the
// folder, or nothing with `error` naming what was looked at.
std::optional<std::string> LocateAssetFolder(const std::optional<std::string>& flag,
                                             const std::string& executableDir, std::string& error);

// The folder of the running executable ("" when it cannot be told).
std::string ExecutableDir(const char* argv0);

}  // namespace hopsa
