#pragma once
#include <functional>
#include <optional>

#include "template/network/RestAPI.h"
#include "template/portal/PortalConfig.h"
#include "template/portal/Zubrak.h"

namespace hopsa {

// The one wiring of the portal shell's configuration, its bootstrap and the
// service client, used by the game's home scene, the examples console, the
// benchmarks and the tests. In this order:
//   1. `config`, when given, becomes the run's configuration, which gives the
//      client its service settings (hosts, application UUID, signature
//      constant);
//   2. the bootstrap's object "Zubrak" gets the service client first (it
//      hosts RestAPIEvent and the token channels), with `client` applied to
//      its authored values;
//   3. `beforeBootstrap` runs: the settings menu is created here, so that it
//      has registered on INIT before the bootstrap starts the client;
//   4. the bootstrap joins the object, with `bootstrap` applied to its
//      authored values. In the home scene (build index 1) its creation runs
//      the start sequence, which gives the client its platform and switch and
//      starts it (INIT). With `adopt`, anywhere else (the console, the
//      benchmarks, the tests), it becomes the singleton and gives the client
//      its platform and switch as the start sequence would; the caller then
//      starts the client (RestAPI::Init) when it wants INIT.
struct PortalWiring {
  std::optional<PortalConfig> config = {};
  std::function<void(network::RestAPI&)> client = {};
  std::function<void()> beforeBootstrap = {};
  std::function<void(Zubrak&)> bootstrap = {};
  bool adopt = false;
};

// The bootstrap (its object carries the client).
Zubrak& WirePortal(const PortalWiring& wiring = {});

}  // namespace hopsa
