// The game's portal configuration file (assets/Config/portal.json), which the
// game's client reads too. The simulator takes the application's UUID, the
// signature constant `planck` and the game version from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hopsa::portalsim {

struct PortalConfig {
  std::string applicationUuid;   // the application's UUID, as registered with the portal
  int32_t planck = 0;            // mixing constant of the counter signature
  std::string productionHost;    // host[:port] of the production service
  std::string testHost;          // host[:port] of the test service
  std::string portalWebAddress;  // the portal's home page (register link)
  std::string networkServices;   // "ENABLED" or "DISABLED"
  std::string platform;          // "MOBILE" or "WEBGL"
  std::string gameVersion;       // e.g. "1.0.0"
};

struct ConfigReading {
  std::optional<PortalConfig> config;
  std::string error;  // names the file, the field and what is allowed
};

ConfigReading ReadPortalConfig(const std::filesystem::path& path);
ConfigReading ParsePortalConfig(const std::string& text, const std::string& fileName);

}  // namespace hopsa::portalsim
