#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "template/portal/Zubrak.h"

namespace hopsa {

// The portal build settings, from the one portal configuration file that the
// game, the examples console and the local portal all read
// (assets/Config/portal.json; --config FILE or HOPSA_CONFIG point elsewhere):
//
//   {"applicationUuid": "…", "planck": 1289409687,
//    "productionHost": "127.0.0.1:8443", "testHost": "127.0.0.1:8443",
//    "portalWebAddress": "http://127.0.0.1:8080/portal/",
//    "networkServices": "ENABLED", "platform": "MOBILE", "gameVersion": "1.0.0"}
//
// `planck`, the mixing constant of the metric signature, is a secret: no
// message ever quotes it (nor any other value of the file).
//
// The service client's part (applicationUuid, planck and the two hosts) is
// the client's own settings: SetCurrent gives it to the client and Current
// reads it back from there, so there is one copy of it. networkServices and
// platform are the bootstrap's authored values, which its start sequence
// gives the client.
struct PortalConfig {
  std::string applicationUuid;
  int32_t planck = 0;
  std::string productionHost;  // host[:port] of the production service
  std::string testHost;        // host[:port] of the test service
  std::string portalWebAddress;
  Zubrak::NetworkServicesStatus networkServices = Zubrak::NetworkServicesStatus::DISABLED;
  Zubrak::TargetPlatform platform = Zubrak::TargetPlatform::WEBGL;
  std::string gameVersion = "1.0.0";

  // The settings of this run (the values above until SetCurrent).
  static PortalConfig Current();
  static void SetCurrent(PortalConfig config);

  // Reads and checks the file; nothing, with `error` naming the file, the
  // field and what is allowed, when it is refused. Unknown fields are ignored.
  static std::optional<PortalConfig> Parse(std::string_view text, const std::string& fileName, std::string& error);
  static std::optional<PortalConfig> Load(const std::string& path, std::string& error);
  // The file to read: `flag` (--config), else HOPSA_CONFIG, else
  // Config/portal.json of the asset folder.
  static std::string Locate(const std::optional<std::string>& flag);
};

}  // namespace hopsa
