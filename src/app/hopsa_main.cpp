// The desktop game: a window with sound, or a headless run for tests and
// scripted checks (see --help).
#include "app/desktop/App.h"
#include "engine/Log.h"
#include "platform/desktop/ProcessGuard.h"

int main(int argc, char** argv) {
  // First of all, a release game keeps its session's secrets out of core dumps.
  if (!HOPSA_DEVELOPMENT_BUILD)
    if (const char* line = hopsa::DescribeProcessGuard(hopsa::ProtectProcessMemory()); *line) hopsa::Log::Warning(line);
  return hopsa::RunApp("hopsa", argc, argv);
}
