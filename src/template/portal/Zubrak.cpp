#include "template/portal/Zubrak.h"

#include "template/network/RestAPI.h"
#include "template/portal/PortalConfig.h"

namespace hopsa {

Zubrak::Zubrak() {
  const PortalConfig& config = PortalConfig::Current();
  platformEditor = config.platform;
  networkServicesEditor = config.networkServices;
  gameVersion = config.gameVersion;
}

void Zubrak::CopyConfiguration() {
  platform_ = platformEditor;
  networkServices_ = networkServicesEditor;
}

void Zubrak::ResetStaticState() {
  instance.reset();
  restApi.reset();
  platform_ = TargetPlatform::WEBGL;
  networkServices_ = NetworkServicesStatus::DISABLED;
}

const char* EnumName(Zubrak::TargetPlatform platform) {
  switch (platform) {
    case Zubrak::TargetPlatform::WEBGL: return "WEBGL";
    case Zubrak::TargetPlatform::MOBILE: return "MOBILE";
  }
  return "?";
}

const char* EnumName(Zubrak::NetworkServicesStatus status) {
  switch (status) {
    case Zubrak::NetworkServicesStatus::DISABLED: return "DISABLED";
    case Zubrak::NetworkServicesStatus::ENABLED: return "ENABLED";
  }
  return "?";
}

}  // namespace hopsa
