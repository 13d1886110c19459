/*
 * Clears the process's dumpable flag with Linux prctl unless the environment opts out, and maps
 * the outcome to fixed text.
 */
#include "platform/desktop/ProcessGuard.h"

#include <sys/prctl.h>

#include <cstdlib>
#include <cstring>

namespace hopsa {

ProcessGuard ProtectProcessMemory() {
  const char* allow = std::getenv("HOPSA_ALLOW_CORE_DUMPS");
  // Only exactly "1" opts out; "0", "true" or an empty value still reach prctl.
  if (allow && std::strcmp(allow, "1") == 0) return ProcessGuard::AllowedByEnvironment;
  return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 ? ProcessGuard::Protected : ProcessGuard::Failed;
}

const char* DescribeProcessGuard(ProcessGuard outcome) {
  switch (outcome) {
    case ProcessGuard::Protected: return "";
    case ProcessGuard::AllowedByEnvironment:
      return "HOPSA_ALLOW_CORE_DUMPS=1: this process can be dumped or traced, with the secrets of its session";
    case ProcessGuard::Failed: return "The process could not be made non-dumpable; a crash may dump its secrets";
  }
  // Only a value outside the enumerators gets here.
  return "";
}

}  // namespace hopsa
