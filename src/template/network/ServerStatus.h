#pragma once
#include "template/network/ServiceComponent.h"

namespace hopsa::network {

// The server status service ("ServerStatus"): the server's clock
// (Operations.h, 6).
class ServerStatus : public ServiceComponent {
 public:
  ServerStatus() : ServiceComponent("ServerStatus") {}
  void GetServerStatus(const Text& token) { Send<ServerStatus_GetServerStatus>({token}); }
};

}  // namespace hopsa::network
