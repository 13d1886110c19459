// What a start (or "admin") does to the database before serving: register
// applications and users, and with --demo the game's own application and a
// demo user whose password is kept in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "PasswordHasher.h"
#include "PortalConfig.h"
#include "PortalStore.h"
#include "SimulatorOptions.h"

namespace hopsa::portalsim {

inline constexpr const char* kDemoUser = "demo";

struct Setup {
  std::filesystem::path dataFolder;  // exists, mode 0700
  std::string dbPath;
  std::optional<PortalConfig> config;
  std::optional<int32_t> planck;  // --planck, else the configuration's
};

struct DemoLogin {
  std::string user;
  std::string password;
};

// Settles the data folder, the database path and the configuration. Throws
// std::runtime_error with a message for the user.
Setup ResolveSetup(const SimulatorOptions& options);

// Applies --app, --user and --demo. Throws std::runtime_error.
std::optional<DemoLogin> Administer(const SimulatorOptions& options, const Setup& setup, PortalStore& store,
                                    PasswordHasher& hasher);

}  // namespace hopsa::portalsim
