#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "template/network/events/ChannelHost.h"

namespace hopsa {

namespace network {
class RestAPI;
}

// The portal template's bootstrap. This is its configuration: the target
// platform (which decides the form of the service address), the switch that
// allows or forbids every portal service call, the version texts and the
// static references to the bootstrap singleton and its service client.
//
// The service client and the analytics only read these members; the start
// sequence is their only writer (it copies Platform and NetworkServices from
// the singleton's editor values once, with CopyConfiguration).
class Zubrak : public Component, public network::events::BootstrapChannelHost {
 public:
  // The configured target of the build, not a detection.
  enum class TargetPlatform : int32_t { WEBGL = 0, MOBILE = 1 };
  enum class NetworkServicesStatus : int32_t { DISABLED = 0, ENABLED = 1 };

  static inline const std::string templateVersion = "4.3.2";

  // Authored values; a new bootstrap takes them from the build settings
  // (PortalConfig::Current()).
  TargetPlatform platformEditor = TargetPlatform::WEBGL;
  NetworkServicesStatus networkServicesEditor = NetworkServicesStatus::DISABLED;
  std::string gameVersion = "1.0.0";

  // The bootstrap singleton and the service client on its object.
  static inline Ref<Zubrak> instance;
  static inline Ref<network::RestAPI> restApi;

  // WEBGL and DISABLED until the start sequence has copied them.
  static TargetPlatform Platform() { return platform_; }
  static NetworkServicesStatus NetworkServices() { return networkServices_; }

  Zubrak();

  // The start sequence's copy of this object's editor values into Platform
  // and NetworkServices.
  void CopyConfiguration();

  // Back to the values of static initialisation (tests and tools that run
  // several sessions in one process).
  static void ResetStaticState();

 private:
  // When true, the page bridge's trace lines are logged; fixed at build time.
  static constexpr bool verbose = false;
  static inline TargetPlatform platform_ = TargetPlatform::WEBGL;
  static inline NetworkServicesStatus networkServices_ = NetworkServicesStatus::DISABLED;
};

const char* EnumName(Zubrak::TargetPlatform platform);
const char* EnumName(Zubrak::NetworkServicesStatus status);

}  // namespace hopsa
