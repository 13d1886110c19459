#pragma once
#include "engine/TypeId.h"
#include "engine/Log.h"

namespace hopsa {
class GameObject;
}

namespace hopsa::network::events {

// Where a channel lives. A channel's instance is a component attached to a
// host object of the running scene and dies with it. The component that makes
// an object a host says so by deriving from one of these markers, so the
// channels find their host without depending on the host's class:
//
//   class RestAPI : public MarkedComponent<ServiceClientChannelHost> { ... };
//
// The search takes the first live component (in creation order) that carries
// the marker; single-instance hosts destroy their duplicates at creation, so
// that is the live instance. Without a live one, a host destroyed in this
// very frame still serves (it stays readable until the end of the frame, as
// every destroyed object does), and its registrations leave with it.
class ServiceClientChannelHost {  // the service client (RestAPI) object
  HOPSA_TYPE_MARK(ServiceClientChannelHost)
 public:
  virtual ~ServiceClientChannelHost() = default;
};
class BootstrapChannelHost {  // the bootstrap singleton (Zubrak.instance) object
  HOPSA_TYPE_MARK(BootstrapChannelHost)
 public:
  virtual ~BootstrapChannelHost() = default;
};
class SettingsChannelHost {  // the settings menu (Settings) object
  HOPSA_TYPE_MARK(SettingsChannelHost)
 public:
  virtual ~SettingsChannelHost() = default;
};
class TransitionChannelHost {  // the screen transition (Transition) object
  HOPSA_TYPE_MARK(TransitionChannelHost)
 public:
  virtual ~TransitionChannelHost() = default;
};

// Host rules: how the host is found, and what is logged when there is none.
struct ServiceClientHost {
  static GameObject* Find();
  static constexpr const char* kMissingMessage = "Zubrak prefab is missing!";
  static constexpr LogLevel kMissingLevel = LogLevel::Warning;
};
struct BootstrapHost {
  static GameObject* Find();
  static constexpr const char* kMissingMessage = "Zubrak prefab is missing!";
  static constexpr LogLevel kMissingLevel = LogLevel::Warning;
};
struct SettingsHost {
  static GameObject* Find();
  static constexpr const char* kMissingMessage = "Settings prefab is missing!";
  static constexpr LogLevel kMissingLevel = LogLevel::Error;
};
struct TransitionHost {
  static GameObject* Find();
  static constexpr const char* kMissingMessage = "Transition object is not exist!";
  static constexpr LogLevel kMissingLevel = LogLevel::Error;
};

}  // namespace hopsa::network::events
