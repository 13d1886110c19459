#pragma once
#include "template/network/ServiceComponent.h"

namespace hopsa::network {

// The app config service ("AppConfig"): the application's configuration for
// the current session (Operations.h, 5). On OK RestAPI::SessionTicket is
// set before the listeners run.
class AppConfig : public ServiceComponent {
 public:
  AppConfig() : ServiceComponent("AppConfig") {}
  void GetAppConfig(const Text& token) { Send<AppConfig_GetAppConfig>({token}); }
};

}  // namespace hopsa::network
