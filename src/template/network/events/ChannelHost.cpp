#include "template/network/events/ChannelHost.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace hopsa::network::events {
namespace {
// The first live host in creation order. Failing that, a host destroyed in
// this frame: it stays readable until the frame ends, so a registration made
// meanwhile lands on its channel and leaves with it, as a registration on any
// host that goes does (a host that destroys itself at its creation, such as
// the settings menu where the page reports the login, is such a host).
template <class Marker>
GameObject* FindMarked() {
  GameObject* leaving = nullptr;
  for (auto& c : World::Get().components()) {
    if (!ObjectCast<Marker>(c.get())) continue;
    if (!c->IsDestroyed()) return &c->gameObject();
    if (!leaving) leaving = &c->gameObject();
  }
  return leaving;
}
}  // namespace

GameObject* ServiceClientHost::Find() { return FindMarked<ServiceClientChannelHost>(); }
GameObject* BootstrapHost::Find() { return FindMarked<BootstrapChannelHost>(); }
GameObject* SettingsHost::Find() { return FindMarked<SettingsChannelHost>(); }
GameObject* TransitionHost::Find() { return FindMarked<TransitionChannelHost>(); }

}  // namespace hopsa::network::events
