/*
 * Builds one host object that carries the service client and, after it, the bootstrap, which looks
 * the client up there.
 */
#include "template/portal/PortalWiring.h"

#include "engine/GameObject.h"

namespace hopsa {

Zubrak& WirePortal(const PortalWiring& wiring) {
  // Must come before the bootstrap is created, since its constructor copies platform, switch and
  // version from the current configuration.
  if (wiring.config) PortalConfig::SetCurrent(*wiring.config);
  GameObject& host = GameObject::Create("Zubrak");
  network::RestAPI& api = host.AddComponent<network::RestAPI>([&](network::RestAPI& r) {
    if (wiring.client) wiring.client(r);
  });
  if (wiring.beforeBootstrap) wiring.beforeBootstrap();
  Zubrak& zubrak = host.AddComponent<Zubrak>([&](Zubrak& z) {
    if (wiring.bootstrap) wiring.bootstrap(z);
  });
  if (wiring.adopt) {
    Zubrak::instance = &zubrak;
    Zubrak::restApi = &api;
    zubrak.CopyConfiguration();
  }
  return zubrak;
}

}  // namespace hopsa
