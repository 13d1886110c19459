#pragma once
#include "template/network/Credentials.h"
#include "template/network/ServiceComponent.h"

namespace hopsa::network {

// The token service ("Token"): open a session for the application, ask
// whether a token is alive, end a session, log a user in on a token. Each
// answer comes on its own channel (Operations.h, 1 to 4); the client's
// Token, UserLogged and Credentials change before the listeners run.
class Token : public ServiceComponent {
 public:
  Token() : ServiceComponent("Token") {}
  void CreateToken(const Text& uuid);
  void GetStatus(const Text& token);
  void KillToken(const Text& token);
  // The password goes only into the request body, never to a log.
  void Login(const data::Credentials& credentials, const Text& token);
};

}  // namespace hopsa::network
