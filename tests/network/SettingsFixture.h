#pragma once
// The settings menu against the real local portal: a home scene with the
// menu object first, then the bootstrap (the service client, started from
// the bootstrap's start), the director, and a play control with the home
// controller; a second scene without the menu. The login is kept in the
// real keyring when the tests run through scripts/with-keyring, in memory
// otherwise. Every publication on SettingsEvent is journalled.
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "network/PortalFixture.h"
#include "template/network/events/SettingsEvent.h"
#include "template/portal/settings/Settings.h"

namespace hopsa::test {

struct RecordingAnalytics : IAnalytics {
  std::vector<std::string> names;
  void CustomEvent(const std::string& name, const AnalyticsParams&) override { names.push_back(name); }
};
struct RecordingUrlOpener : IUrlOpener {
  std::vector<std::string> opened;
  void Open(const std::string& url) override { opened.push_back(url); }
};

class SettingsTest : public PortalTest {
 public:
  static std::vector<std::string>& Journal();  // "MENU_OPEN OK", ...
  // Transfers in flight when INIT reached a listener registered after the
  // menu (-1: no INIT): 1 when the menu had heard it first and asked for a token.
  static inline long transfersAtInit = -1;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the home scene (the menu and the bootstrap start as it is built) and steps a frame.
  void LoadHome(Zubrak::NetworkServicesStatus services = Zubrak::NetworkServicesStatus::ENABLED);
  // Journals every SettingsEvent publication from now on (once per menu).
  void Journalling();
  // Steps until the journal holds `count` publications (or the cap).
  bool AwaitPublications(size_t count);
  // The automatic login has ended (LOGIN_AUTO published).
  bool AwaitAutoLogin();

  // Keyboard and typing, as a player (or an input script) does it.
  void Press(Key k);
  void Type(const std::string& utf8);

  // The two stored entries, as the protected storage holds them ("(NotFound)" when absent).
  std::string Stored(const char* key) const;
  void StoreLogin(const std::string& user, const std::string& password);

  settings::Settings& menu() const { return *settings::Settings::instance; }
  Selectable* focused() const { return EventSystem::selected(); }
  size_t RecordCount() { return sim().Records().size(); }
  // The operations the portal received from record `from` on.
  std::vector<std::string> OperationsSince(size_t from);

  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
  std::shared_ptr<ICredentialStore> store;
  Ref<Button> play;
  bool keyring = false;

 private:
  Zubrak::NetworkServicesStatus services_ = Zubrak::NetworkServicesStatus::ENABLED;
  bool journalling_ = false;
};

}  // namespace hopsa::test
