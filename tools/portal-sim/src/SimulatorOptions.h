// The simulator's settings and its command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FaultPlan.h"
#include "PasswordHasher.h"

namespace hopsa::portalsim {

struct AppSetting {
  std::string uuid;                 // as given; normalised when stored
  std::optional<std::string> name;  // kept as it is when absent
};

struct UserSetting {
  std::string name;
  std::string password;  // from standard input or HOPSA_PORTAL_PASSWORD, never the command line
};

struct SimulatorOptions {
  int httpsPort = 8443;  // 0: any free port
  int httpPort = 8080;
  std::optional<std::filesystem::path> dataFolder;  // default: the XDG data folder
  std::optional<std::string> dbPath;                // default: DATA/portal.db; ":memory:" keeps nothing
  std::optional<std::filesystem::path> configPath;  // default: the game's assets/Config/portal.json
  bool demo = false;
  std::vector<AppSetting> apps;
  std::optional<std::string> appVersion;
  std::optional<int32_t> appSlots;
  std::optional<bool> appSaveState;
  std::optional<bool> appSaveScore;
  std::vector<std::string> userNames;  // whose passwords main reads
  std::vector<UserSetting> users;
  std::optional<int32_t> planck;
  int64_t tokenIdleSeconds = 1800;  // 0: tokens never idle out
  HashCost hashCost = HashCost::Interactive;
  std::vector<std::pair<std::string, Fault>> faults;  // scripted answers included
  std::optional<std::filesystem::path> recordPath;
  std::optional<std::filesystem::path> webDir;
  bool verbose = false;
  // "admin": change the database and exit without serving.
  bool admin = false;
  bool list = false;
};

struct CommandLine {
  std::optional<SimulatorOptions> options;
  bool help = false;
  std::string error;  // for a usage error (exit status 2)
};

CommandLine ParseCommandLine(int argc, const char* const* argv);
std::string UsageText();

}  // namespace hopsa::portalsim
