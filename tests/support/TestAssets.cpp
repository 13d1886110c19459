// Every test binary reads the game's assets from the source tree unless
// HOPSA_ASSETS names another folder (the executables find theirs at start).
#include <cstdlib>

#include "engine/Resources.h"

namespace {
const bool gAssetsSet = [] {
  const char* env = std::getenv("HOPSA_ASSETS");
  hopsa::Resources::SetRoot(env && *env ? env : HOPSA_ASSETS_DIR);
  return true;
}();
}  // namespace
