#pragma once
#include <cstdint>
#include <string>

namespace hopsa::network {

// The configured target of the build, not a detection: it picks the form of
// the service address (RestAPI::Url).
enum class TargetPlatform : int32_t { WEBGL = 0, MOBILE = 1 };
// Whether any portal service may be called.
enum class NetworkServicesStatus : int32_t { DISABLED = 0, ENABLED = 1 };

// What the service client is given by whoever starts it. It is read on each
// call, so a change takes effect on the next call, not on one in flight.
// Two writers, each of its own part:
//   the portal configuration (PortalConfig::SetCurrent): the application's
//     UUID, the metric signature's constant and the two hosts;
//   the bootstrap's start sequence (Zubrak): the platform and the switch.
// Until the bootstrap has run, the switch reads DISABLED, so every call made
// that early is refused.
struct ClientSettings {
  std::string applicationUuid;
  int32_t planck = 0;          // the metric signature's mixing constant; a secret
  std::string productionHost;  // host[:port] of the production service
  std::string testHost;        // host[:port] of the test service
  TargetPlatform platform = TargetPlatform::WEBGL;
  NetworkServicesStatus networkServices = NetworkServicesStatus::DISABLED;
};

const char* EnumName(TargetPlatform platform);
const char* EnumName(NetworkServicesStatus status);

}  // namespace hopsa::network
