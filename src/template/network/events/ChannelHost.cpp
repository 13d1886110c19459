#include "template/network/events/ChannelHost.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace hopsa::network::events {
namespace {
template <class Marker>
GameObject* FindMarked() {
  for (auto& c : World::Get().components()) {
    if (c->IsDestroyed()) continue;
    if (dynamic_cast<Marker*>(c.get())) return &c->gameObject();
  }
  return nullptr;
}
}  // namespace

GameObject* ServiceClientHost::Find() { return FindMarked<ServiceClientChannelHost>(); }
GameObject* BootstrapHost::Find() { return FindMarked<BootstrapChannelHost>(); }
GameObject* SettingsHost::Find() { return FindMarked<SettingsChannelHost>(); }
GameObject* TransitionHost::Find() { return FindMarked<TransitionChannelHost>(); }

}  // namespace hopsa::network::events
