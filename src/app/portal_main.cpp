// hopsa-portal: the service examples console (see app/portal/PortalSteps.cpp).
#include "app/portal/PortalConsole.h"
#include "engine/Log.h"
#include "platform/desktop/ProcessGuard.h"

int main(int argc, char** argv) {
  // The console holds a password for its session: a release build keeps it out of core dumps.
  if (!HOPSA_DEVELOPMENT_BUILD)
    if (const char* line = hopsa::DescribeProcessGuard(hopsa::ProtectProcessMemory()); *line) hopsa::Log::Warning(line);
  return hopsa::portal_console::Run(argc, argv);
}
