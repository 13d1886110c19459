/*
 * Builds a home scene against the local portal and records what the settings menu publishes, so
 * that tests can drive the menu and read the results as text. SetUp only registers the scenes;
 * their objects appear when a test loads one, and the journal's listeners can be added only after
 * that. From then on a test steps frames until the journal holds the line it waits for. The
 * journal and the INIT probe are static because plain listener functions write to them, so SetUp
 * clears them for each test.
 */
#include "network/SettingsFixture.h"

#include <cstdlib>

#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/HomeController.h"
#include "platform/desktop/SecretCredentialStore.h"
#include "platform/headless/MemoryCredentialStore.h"
#include "scenes/SettingsMenu.h"
#include "template/network/LocalStorage.h"
#include "template/portal/Director.h"
#include "template/portal/PortalWiring.h"

namespace hopsa::test {
namespace {
using settings::events::SettingsEvent;
using settings::events::SettingsEventResponse;
using SType = settings::events::SettingsEventType;

// The event type is a template argument because the line needs its name and the function takes
// only the response; a failed token gives "TOKEN ERROR".
template <SType T>
void Record(const SettingsEventResponse& r) {
  SettingsTest::Journal().push_back(std::string(EnumName(T)) + " " + network::events::EnumName(r.eventStatus));
}

// Whether the menu had asked for a token when INIT reached a listener
// registered right after the menu.
void ProbeInit(const network::events::RestAPIEventResponse&) {
  SettingsTest::transfersAtInit = static_cast<long>(Services::Http().InFlight());
}
}  // namespace

std::vector<std::string>& SettingsTest::Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void SettingsTest::SetUp() {
  PortalTest::SetUp();
  Journal().clear();
  journalling_ = false;
  transfersAtInit = -1;
  settings::Settings::instance.reset();
  Director::instance.reset();
  Services::SetAnalytics(analytics);
  Services::SetUrlOpener(urls);
  const char* v = std::getenv("HOPSA_KEYRING");
  keyring = v && std::string(v) == "1";
  if (keyring)
    store = std::make_shared<SecretCredentialStore>("cz.hopsa.portal-login.settings-test");
  else
    store = std::make_shared<MemoryCredentialStore>();
  // A keyring outlives the process, so a login left by an interrupted run is removed before a menu
  // can log in with it.
  store->Remove(data::LocalStorage::kUserEntry);
  store->Remove(data::LocalStorage::kPasswordEntry);
  Services::SetCredentials(store);

  SceneManager::SetBuildList({
      {"Intro", [] {}},
      {"Home",
       [this] {
         // The home scene's order: the bootstrap's object with its client,
         // the menu, the bootstrap (INIT at its creation).
         WirePortal({.beforeBootstrap =
                         [] {
                           // The menu has to come before the probe: registered the other way
                           // round, the probe could count transfers before the menu had asked for
                           // its token.
                           scene_parts::SettingsMenu();
                           network::events::RestAPIEvent::AddEventListener(network::events::RestAPIEventType::INIT,
                                                                           ProbeInit);
                         },
                     .bootstrap = [this](Zubrak& z) { z.networkServicesEditor = services_; }});
         GameObject::Create("Director").AddComponent<Director>();
         GameObject& canvas = GameObject::Create("Canvas");
         canvas.AddComponent<Canvas>();
         canvas.AddComponent<RectTransform>().Stretch();
         GameObject& p = GameObject::Create("Play", &canvas);
         p.AddComponent<RectTransform>().Centered({0, 25}, {220, 220});
         // Set before the HomeController is added, whose setup callback reads it.
         play = &p.AddComponent<Button>();
         GameObject::Create("HomeController").AddComponent<HomeController>([this](HomeController& h) {
           h.button = play.get();
         });
       }},
      {"Level Select",
       [] {
         GameObject& canvas = GameObject::Create("Canvas");
         canvas.AddComponent<Canvas>();
       }},
  });
}

void SettingsTest::TearDown() {
  // The store is still null if SetUp ended before making one.
  if (store) {
    store->Remove(data::LocalStorage::kUserEntry);
    store->Remove(data::LocalStorage::kPasswordEntry);
  }
  PortalTest::TearDown();
  settings::Settings::instance.reset();
  Director::instance.reset();
}

void SettingsTest::LoadHome(Zubrak::NetworkServicesStatus services) {
  // The scene's bootstrap callback reads this during the load, so it is set first.
  services_ = services;
  SceneManager::LoadSceneNow("Home");
  Journalling();
  backend.StepFrame();
}

void SettingsTest::Journalling() {
  // The flag stays set until the next SetUp, so loading the home scene again in one test adds no
  // second set of listeners.
  if (!journalling_) {  // once: the channel lives on the menu, which stays
    journalling_ = true;
    SettingsEvent::AddEventListener(SType::MENU_OPEN, Record<SType::MENU_OPEN>);
    SettingsEvent::AddEventListener(SType::MENU_CLOSE, Record<SType::MENU_CLOSE>);
    SettingsEvent::AddEventListener(SType::TOKEN, Record<SType::TOKEN>);
    SettingsEvent::AddEventListener(SType::LOGIN_AUTO, Record<SType::LOGIN_AUTO>);
    SettingsEvent::AddEventListener(SType::LOGIN_MANUAL, Record<SType::LOGIN_MANUAL>);
    SettingsEvent::AddEventListener(SType::LOGOUT, Record<SType::LOGOUT>);
  }
}

// The count is the journal's total since it was last cleared, not the number of new lines.
bool SettingsTest::AwaitPublications(size_t count) {
  return StepUntil([&] { return Journal().size() >= count; });
}

bool SettingsTest::AwaitAutoLogin() {
  return StepUntil([&] {
    // The prefix accepts any status, so a failed login ends the wait too. When no token comes
    // there is only "TOKEN ERROR", and the wait runs to its cap and returns false.
    for (const std::string& line : Journal())
      if (line.rfind("LOGIN_AUTO", 0) == 0) return true;
    return false;
  });
}

void SettingsTest::Press(Key k) {
  backend.KeyPress(Time::timeAsDouble, k);
  backend.StepFrames(2);
}

void SettingsTest::Type(const std::string& utf8) {
  InputScript::Event e;
  e.kind = InputScript::Event::Kind::Text;
  e.text = utf8;
  backend.At(Time::timeAsDouble, e);
  backend.StepFrames(2);
}

std::string SettingsTest::Stored(const char* key) const {
  // A stored empty text gives "", which differs from a missing entry's "(NotFound)".
  CredentialResult r = store->Load(key);
  return r.status == CredentialStatus::Ok ? r.secret : "(" + std::string(CredentialStatusName(r.status)) + ")";
}

void SettingsTest::StoreLogin(const std::string& user, const std::string& password) {
  // This writes through the credentials service that SetUp installed; call it before the scene
  // loads if the automatic login is to find it.
  data::LocalStorage::SaveCredentials({user, password});
}

std::vector<std::string> SettingsTest::OperationsSince(size_t from) {
  std::vector<std::string> out;
  // One copy serves the whole loop. With 9 records and `from` 7 the result is records 7 and 8; a
  // `from` at or past the end gives an empty list.
  std::vector<Exchange> records = sim().Records();
  for (size_t i = from; i < records.size(); ++i) out.push_back(records[i].targetURI);
  return out;
}

}  // namespace hopsa::test
