#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "template/network/events/ChannelHost.h"
#include "template/network/events/EventListener.h"

namespace hopsa::network::events {

// For channels that publish no outcome (the screen transition's).
enum class NoStatus : int32_t {};
inline const char* EnumName(NoStatus) { return ""; }

// A publish/subscribe channel. Every channel of the template is this one
// design with its own publication kinds (`TypeT`), outcomes (`StatusT`), record
// (`ResponseT`) and host rule (`HostT`, see ChannelHost.h); `Name` is the
// channel's name in the trace.
//
// The channel's single instance is a component on its host object and lives
// exactly as long as that host: registrations made on it go with it, and the
// next use creates a fresh, empty channel on whatever host then exists.
// Publications are synchronous; the listeners called are the ones registered
// when the publication began, so a listener may add or remove listeners
// (itself included) and the change applies from the next publication on.
template <class TypeT, class StatusT, class ResponseT, class HostT, const char* Name>
class EventChannel : public Component {
 public:
  using Type = TypeT;
  using Status = StatusT;
  using Response = ResponseT;
  using Listener = EventListener<Response>;

  static void AddEventListener(Type type, Listener listener) {
    EventChannel* self = Instance();
    if (!self) return;
    self->dictionary_[type].push_back(std::move(listener));
  }

  // Removes every registration equal to `listener` (duplicates included).
  static void RemoveEventListener(Type type, const Listener& listener) {
    EventChannel* self = Instance();
    if (!self) return;
    auto it = self->dictionary_.find(type);
    if (it == self->dictionary_.end()) return;
    std::erase(it->second, listener);
  }

  static void InvokeEvent(Type type, const Response& response) {
    EventChannel* self = Instance();
    if (!self) return;
    auto it = self->dictionary_.find(type);
    if (Trace::Enabled())
      Trace::Event("publish")
          .Str("channel", Name)
          .Str("type", EnumName(type))
          .Int("listeners", it == self->dictionary_.end() ? 0 : static_cast<long long>(it->second.size()))
          .Emit();
    if (it == self->dictionary_.end()) return;
    // The set called is the one registered when the publication began.
    const std::vector<Listener> snapshot = it->second;
    for (const Listener& listener : snapshot) {
      if (!listener.ReceiverAlive()) continue;
      // A failing listener is logged and the others still hear the publication.
      Guarded(Name, [&] { listener(response); });
    }
  }

  // For tests and diagnostics: registrations for `type` on the live instance.
  static size_t ListenerCount(Type type) {
    EventChannel* self = instance.get();
    if (!self) return 0;
    auto it = self->dictionary_.find(type);
    return it == self->dictionary_.end() ? 0 : it->second.size();
  }
  static bool HasInstance() { return static_cast<bool>(instance); }

 private:
  // Finds the live instance or makes one on the host; logs the host rule's
  // message when there is no host.
  static EventChannel* Instance() {
    if (EventChannel* live = instance.get()) return live;
    GameObject* host = HostT::Find();
    if (!host) {
      Log::Write(HostT::kMissingLevel, HostT::kMissingMessage);
      return nullptr;
    }
    EventChannel& created = host->AddComponent<EventChannel>();
    instance = &created;
    created.InitDictionary();
    return &created;
  }

  void InitDictionary() { dictionary_.clear(); }

  static inline Ref<EventChannel> instance;
  // Entries are made on the first registration for a type and never removed.
  std::map<Type, std::vector<Listener>> dictionary_;
};

}  // namespace hopsa::network::events
