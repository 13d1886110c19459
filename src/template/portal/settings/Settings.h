#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "template/network/Credentials.h"
#include "template/network/Operations.h"
#include "template/network/events/ChannelHost.h"
#include "template/network/events/RestAPIEvent.h"
#include "template/network/events/SettingsEvent.h"
#include "template/portal/settings/Colors.h"
#include "template/portal/settings/Sprites.h"

namespace hopsa {
class InputField;
}

namespace hopsa::settings {

class RegisterCheck;

enum class StatusMenu : int32_t { CLOSED = 0, OPENED = 1 };
enum class StatusButtons : int32_t { DISABLED = 0, ENABLED = 1 };
enum class LoginMethod : int32_t { AUTO = 0, MANUAL = 1 };
const char* EnumName(StatusMenu s);
const char* EnumName(StatusButtons s);
const char* EnumName(LoginMethod m);

// The settings menu on app platforms (phones, and the desktop): a bar with
// the menu button, the avatar and the logged-in user's name, and when open a
// coloured background, the login form (or, when logged in, the logout form)
// and a console line for errors. It runs the automatic login at start from
// the credentials kept on the device, the manual login from the form, stores
// and erases the credentials, tracks each use and publishes every step on
// SettingsEvent, which lives on this object. In a browser it removes itself:
// there the page reports the login.
//
// A singleton kept across scene loads; the bar shows only in scenes whose
// name contains "Home". It starts at its creation, and registers then on
// RestAPIEvent and the token channels, which live on the bootstrap's object
// (the one with RestAPI). So the scene lays out the bootstrap's object with
// its service client first, then the settings object, then the bootstrap
// component, which publishes INIT at its own creation.
//
// The keyboard road: opening the menu focuses the nickname field (or, signed
// in, the menu button, so a stray Enter only closes it), Return in either
// field logs in, a refused or failed login puts the focus back in the field
// it came from, Escape (or a pad's B) closes the menu through the menu
// button's handler.
class Settings : public MarkedComponent<network::events::SettingsChannelHost> {
  HOPSA_TYPE(Settings, MarkedComponent<network::events::SettingsChannelHost>)
 public:
  static inline Ref<Settings> instance;

  StatusMenu statusMenu = StatusMenu::CLOSED;
  StatusButtons statusButtons = StatusButtons::DISABLED;
  LoginMethod loginMethod = LoginMethod::AUTO;

  // ---- authored ----
  Sprites sprites;
  Colors colors;
  // Links out of the game pass a check only an adult passes (typing the
  // digits of a number written in words); on unless a build turns it off.
  bool registerCheckEnabled = true;
  Ref<RegisterCheck> registerCheck;

  // The credentials of the login under way (from the form or from storage).
  network::data::Credentials credentials;

  Settings();
  // The portal's web address, opened by the register button; a build setting.
  const std::string& zubrakUrl() const { return zubrakUrl_; }

  void Awake() override;  // the start
  void Update() override;
  void OnDestroy() override;

  // The menu bar only; forms, console and background follow statusMenu.
  void Show();
  void Hide();

  void ButtonMenuHandler_Inspector();
  void ButtonLoginHandler_Inspector();
  void ButtonLogoutHandler_Inspector();
  void ButtonRegisterHandler_Inspector();

  // Brings the bar, forms, console and background in line with the state.
  void UpdateComponents();

  // A new session for a player whose token died while logged in: the
  // automatic login from the stored credentials (createToken, then login),
  // which publishes TOKEN and LOGIN_AUTO as at start. False, doing nothing,
  // while another login is under way or before the automatic login at start
  // has ended.
  bool RenewSession();

  // Console texts.
  static constexpr const char* kLoginRefusedText = "Uživatele se nepodařilo přihlásit.\nZkontroluj přezdívku a heslo.";
  static constexpr const char* kNetworkErrorText = "Uživatele se nepodařilo přihlásit.\nPřipojení k internetu není dostupné.";
  static constexpr const char* kHttpErrorText = "Uživatele se nepodařilo přihlásit.\nVyskytla se neznámá chyba.";

 private:
  using Type = events::SettingsEventType;
  using Status = network::events::OperationStatus;

  void InitListeners();
  void OnLoadCallback(const std::string& scene, int index);

  void RestApiInitHandler(const network::events::RestAPIEventResponse& r);
  void CreateTokenHandler(const network::events::Token_CreateTokenEventResponse& r);
  void GetTokenStatusHandler(const network::events::Token_GetStatusEventResponse& r);
  void LoginHandler(const network::events::Token_LoginEventResponse& r);

  void CloseLoginForm();
  bool ValidateFormLogin();
  void PrintError(const std::string& errorName, const std::string& message);

  void UpdateMenu();
  void UpdateForms();
  void UpdateConsole();
  void UpdateBackground();

  void Publish(Type type, Status status);
  // Set while a manual login waits for its token's status: only that answer
  // is the menu's (the save game asks too, for its own reasons).
  bool statusAsked_ = false;
  void SetPlaceholdersDefault();
  void ClearConsole();
  // The keyboard focus for the open menu: the nickname field (editing) or
  // the logout button.
  void FocusForm();
  void RefocusLoginField();
  void OpenRegisterAddress();

  std::string zubrakUrl_;
  int sceneLoaded_ = 0;
  Ref<InputField> loginField_;  // the login form's field edited last
};

}  // namespace hopsa::settings
