#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "template/network/events/SettingsEvent.h"

namespace hopsa {

// The game's counterpart of the portal shell: a singleton for the whole run
// that hears every scene load and the six publications of the settings menu.
// Here it only logs what it hears (in every build), and its home hook is
// empty. It must be created after the settings menu's object, which hosts
// the channel it registers on.
class Director : public Component {
 public:
  static inline Ref<Director> instance;

  void Awake() override;
  void OnDestroy() override;

  // True when this object became the singleton; a copy destroys its object.
  bool DetectSingleton();
  // Registers the six listeners on SettingsEvent, in the channel's type order.
  void InitListeners();
  // After every scene load: InitHome when the scene's name contains "Home".
  void OnLoadCallback(const std::string& scene, int index);
  // The game's hook for setting up the home scene; empty in this game.
  void InitHome() {}

 private:
  using Response = settings::events::SettingsEventResponse;
  void MenuOpenHandler(const Response& r);
  void MenuCloseHandler(const Response& r);
  void TokenHandler(const Response& r);
  void LoginAutoHandler(const Response& r);
  void LoginManualHandler(const Response& r);
  void LogoutHandler(const Response& r);

  int sceneLoaded_ = 0;
};

}  // namespace hopsa
