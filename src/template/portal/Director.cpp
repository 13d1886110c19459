/*
 * Keeps one Director alive across scene loads and logs what the settings menu publishes. Awake
 * first settles which object is the singleton; the winner alone subscribes to scene loads and to
 * SettingsEvent, so a second copy registers nothing. From then on scene loads arrive in
 * OnLoadCallback and menu steps in the handlers, which differ only in the text they pass to Line.
 */
#include "template/portal/Director.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace hopsa {
namespace {
using settings::events::SettingsEvent;
using Type = settings::events::SettingsEventType;

std::string Line(const char* text, const settings::events::SettingsEventResponse& r) {
  return std::string(text) + " eventStatus: " + network::events::EnumName(r.eventStatus);
}
}  // namespace

void Director::Awake() {
  if (!DetectSingleton()) return;
  // The callback captures this, so its handle is kept for OnDestroy to withdraw.
  sceneLoaded_ = SceneManager::AddSceneLoaded([this](const std::string& scene, int index) { OnLoadCallback(scene, index); });
  InitListeners();
}

void Director::OnDestroy() {
  // A rejected copy stops here and leaves the singleton's state alone.
  if (instance.get() != this) return;
  if (sceneLoaded_) SceneManager::RemoveSceneLoaded(sceneLoaded_);
  sceneLoaded_ = 0;
}

bool Director::DetectSingleton() {
  if (instance) {
    // A repeat call on the singleton itself also returns false, but without destroying it.
    if (instance.get() != this) Destroy(&gameObject());
    return false;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
  return true;
}

void Director::InitListeners() {
  SettingsEvent::AddEventListener(Type::MENU_OPEN, {this, &Director::MenuOpenHandler});
  SettingsEvent::AddEventListener(Type::MENU_CLOSE, {this, &Director::MenuCloseHandler});
  SettingsEvent::AddEventListener(Type::TOKEN, {this, &Director::TokenHandler});
  SettingsEvent::AddEventListener(Type::LOGIN_AUTO, {this, &Director::LoginAutoHandler});
  SettingsEvent::AddEventListener(Type::LOGIN_MANUAL, {this, &Director::LoginManualHandler});
  SettingsEvent::AddEventListener(Type::LOGOUT, {this, &Director::LogoutHandler});
}

void Director::OnLoadCallback(const std::string& scene, int) {
  // Case-sensitive substring match: "HomeScene" calls InitHome, "home" does not.
  if (scene.find("Home") != std::string::npos) InitHome();
}

// The first two lines name the menu's publications, not these listeners.
void Director::MenuOpenHandler(const Response& r) { Log::Info(Line("SettingsMenuOpenHandler", r)); }
void Director::MenuCloseHandler(const Response& r) { Log::Info(Line("SettingsCloseHandler", r)); }
void Director::TokenHandler(const Response& r) { Log::Info(Line("TokenHandler", r)); }
void Director::LoginAutoHandler(const Response& r) { Log::Info(Line("LoginAutoHandler", r)); }
void Director::LoginManualHandler(const Response& r) { Log::Info(Line("LoginManualHandler", r)); }
void Director::LogoutHandler(const Response& r) { Log::Info(Line("LogoutHandler", r)); }

}  // namespace hopsa
