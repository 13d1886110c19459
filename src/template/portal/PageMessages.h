#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hopsa {

// Messages from the hosting page reach scene components by name: the page
// bridge has one receiver, and this routes each message name to the component
// that last claimed it, while that component lives (a message for a component
// that is gone is dropped with a warning). The start-up scene's component
// claims "SoundMute" first; the bootstrap takes it over in the home scene.
class PageMessages {
 public:
  template <class C>
  static void Route(const std::string& name, C* receiver, std::type_identity_t<void (*)(C&, const std::string&)> handler) {
    Ref<C> ref(receiver);
    Claim(name, [ref, handler](const std::string& payload) {
      if (C* c = ref.get()) {
        handler(*c, payload);
        return true;
      }
      return false;
    });
  }
  // The page's mute message, shared by the start-up component and the
  // bootstrap: "true"/"false" in any case set the master volume to 0 or 1,
  // then `trace` gets "Integrative Container -> Unity: SoundMute( V )"; any
  // other text changes nothing.
  static void SoundMute(const std::string& value, void (*trace)(const std::string&));
  // Delivers one message as the page bridge does (tests, tools).
  static void Deliver(const std::string& name, const std::string& payload);
  static void Reset();

 private:
  static void Claim(const std::string& name, std::function<bool(const std::string&)> handler);
};

}  // namespace hopsa
