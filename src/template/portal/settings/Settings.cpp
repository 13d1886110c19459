/*
 * Turns button presses, keys and service answers into changes of a few state fields, then redraws
 * the whole menu from them. A login is a chain across handlers: a token is created or its status
 * checked, the credentials are sent, and the answer ends the chain. Between these steps
 * `statusButtons` is the lock that holds off a second login, `loginMethod` tells the shared
 * handlers whose login they serve, and `credentials` carries what will be sent. Each path changes
 * the state first, calls UpdateComponents next and moves the focus last, because the focus methods
 * skip forms that are not active.
 */
#include "template/portal/settings/Settings.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "template/network/LocalStorage.h"
#include "template/network/RestAPI.h"
#include "template/network/Token.h"
#include "template/portal/PortalConfig.h"
#include "template/portal/Tracker.h"
#include "template/portal/settings/Interface.h"
#include "template/portal/settings/RegisterCheck.h"

namespace hopsa::settings {
namespace {
using network::RestAPI;
using network::events::OperationStatus;
using events::SettingsEvent;
using A = Tracker::Action;

// Tolerates an element the layout lacks, so callers can switch any group without a check of their
// own.
void SetActive(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

const char* EnumName(StatusMenu s) { return s == StatusMenu::OPENED ? "OPENED" : "CLOSED"; }
const char* EnumName(StatusButtons s) { return s == StatusButtons::ENABLED ? "ENABLED" : "DISABLED"; }
const char* EnumName(LoginMethod m) { return m == LoginMethod::MANUAL ? "MANUAL" : "AUTO"; }

// The address is read once, at construction; a later change of the build settings does not reach
// this object.
Settings::Settings() : zubrakUrl_(PortalConfig::Current().portalWebAddress) {}

// ---- start ----

void Settings::Awake() {
  // In a browser the page reports the login: there is no menu.
  if (Application::platform() == RuntimePlatform::WebGL) {
    // Leaves before `instance` is set and before any listener is registered, so Update does
    // nothing for this object.
    Destroy(&gameObject());
    return;
  }
  // A second copy goes before it registers anything; otherwise every service answer would be
  // handled twice.
  if (instance) {
    if (instance.get() != this) Destroy(&gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());

  // Must come first: the field listeners below and UpdateComponents work on the references bound
  // here.
  Interface::InitComponents(gameObject());
  InitListeners();
  // Return in either field logs in (the field ends its edit on Return, and
  // also when the focus moves on: only the key counts).
  for (const Ref<InputField>& field : {Interface::FormLogin::inputFieldUser, Interface::FormLogin::inputFieldPassword})
    if (InputField* f = field.get())
      f->onEndEdit.AddListener([self = Ref<Settings>(this), field](const std::string&) {
        if (!self) return;
        // Noted at every end of an edit, before the key is looked at, so a login sent with the
        // button also knows the last field.
        self->loginField_ = field;  // where a refused login puts the focus back
        if (Input::GetKeyDown(Key::Return)) self->ButtonLoginHandler_Inspector();
      });
  if (RegisterCheck* check = registerCheck.get()) {
    // UpdateComponents brings back the login form that the register button hid; it has to run
    // before FocusForm, which ignores an inactive form.
    check->onPassed = [self = Ref<Settings>(this)] {
      if (!self) return;
      self->OpenRegisterAddress();
      self->UpdateComponents();
      self->FocusForm();
    };
    check->onCancelled = [self = Ref<Settings>(this)] {
      if (!self) return;
      self->UpdateComponents();
      self->FocusForm();
    };
    // The panel starts hidden. Close makes no call-back, so nothing is opened or tracked here.
    check->Close();
  }
  UpdateComponents();
  // Also called for the scene being built now, once it is complete.
  sceneLoaded_ = SceneManager::AddSceneLoaded([this](const std::string& scene, int index) { OnLoadCallback(scene, index); });
}

// Called once, from the surviving singleton's Awake. INIT starts the automatic login, and the
// three token answers each move a login one step on.
void Settings::InitListeners() {
  using namespace network::events;
  RestAPIEvent::AddEventListener(RestAPIEventType::INIT, {this, &Settings::RestApiInitHandler});
  Token_CreateTokenEvent::AddEventListener(Token_CreateTokenEventType::CREATE_TOKEN, {this, &Settings::CreateTokenHandler});
  Token_GetStatusEvent::AddEventListener(Token_GetStatusEventType::GET_STATUS, {this, &Settings::GetTokenStatusHandler});
  Token_LoginEvent::AddEventListener(Token_LoginEventType::LOGIN, {this, &Settings::LoginHandler});
}

void Settings::OnDestroy() {
  // A discarded copy never registered the scene call-back, so there is nothing for it to undo.
  if (instance.get() != this) return;
  // The call-back holds a plain `this`, unlike the Ref copies in the other lambdas, so it must not
  // outlive the object.
  if (sceneLoaded_) SceneManager::RemoveSceneLoaded(sceneLoaded_);
  sceneLoaded_ = 0;
}

void Settings::OnLoadCallback(const std::string& scene, int) {
  // A case-sensitive search anywhere in the name: "HomeWinter" shows the bar, "home" hides it.
  if (scene.find("Home") != std::string::npos)
    Show();
  else
    Hide();
}

// Show and Hide leave `statusMenu` as it is: hiding the bar does not close the menu.
void Settings::Show() { SetActive(Interface::Menu::body, true); }
void Settings::Hide() { SetActive(Interface::Menu::body, false); }

// Escape, or a pad's B, closes the open menu as its button would (or the
// register check first), as B goes back in every other menu.
void Settings::Update() {
  if (instance.get() != this || !(Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::PadB))) return;
  if (statusMenu != StatusMenu::OPENED) return;
  GameObject* bar = Interface::Menu::body.get();
  // With the bar hidden the keys are left alone, even if `statusMenu` still says OPENED.
  if (!bar || !bar->activeInHierarchy()) return;
  // One press closes one layer: the check now, the menu with the next press.
  if (RegisterCheck* check = registerCheck.get(); check && check->IsOpen()) {
    check->Cancel();
    return;
  }
  ButtonMenuHandler_Inspector();
}

// ---- buttons ----

void Settings::ButtonMenuHandler_Inspector() {
  // While a login is under way the menu can be neither opened nor closed, which also holds for
  // Escape, since Update comes through here.
  if (statusButtons != StatusButtons::ENABLED) return;
  Type type;
  A action;
  if (statusMenu == StatusMenu::OPENED) {
    statusMenu = StatusMenu::CLOSED;
    SetPlaceholdersDefault();
    type = Type::MENU_CLOSE;
    action = A::SETTINGS_CLOSE;
  } else {
    statusMenu = StatusMenu::OPENED;
    ClearConsole();
    type = Type::MENU_OPEN;
    action = A::SETTINGS_OPEN;
  }
  // Redraws before publishing, so listeners find the menu already in its new state, and before
  // FocusForm, which needs the form active.
  UpdateComponents();
  Publish(type, Status::OK);
  Tracker::Track(action);
  if (statusMenu == StatusMenu::OPENED) FocusForm();
}

void Settings::ButtonLoginHandler_Inspector() {
  ClearConsole();
  // The lock is tested first, so a press during a running login does not recolour the
  // placeholders. The focus goes back to a field only when the form itself was incomplete.
  if (statusButtons != StatusButtons::ENABLED || !ValidateFormLogin()) {
    UpdateComponents();
    if (statusButtons == StatusButtons::ENABLED) RefocusLoginField();
    return;
  }
  network::Token* token = RestAPI::tokenService.get();
  if (!token) {  // the buttons are enabled only after INIT with OK, which creates the services
    Log::Error("Settings: the token service is missing");
    UpdateComponents();
    return;
  }
  // Locked before the request goes out. The handlers unlock when the answer arrives, so setting
  // this afterwards could overwrite an early answer.
  statusButtons = StatusButtons::DISABLED;
  loginMethod = LoginMethod::MANUAL;
  // Both fields are used without a null check because ValidateFormLogin returns false when either
  // is missing.
  credentials = {Interface::FormLogin::inputFieldUser->text(), Interface::FormLogin::inputFieldPassword->text()};
  if (RestAPI::Token().empty())
    token->CreateToken(RestAPI::Uuid());
  else {
    // Set before the question is asked, as GetTokenStatusHandler drops any answer that finds it
    // false.
    statusAsked_ = true;
    token->GetStatus(RestAPI::Token());
  }
  Tracker::Track(A::SETTINGS_LOGIN);
}

// The stored credentials are erased too, or the next automatic login would sign the player in
// again. UserLogged changes before UpdateComponents, which chooses between the two forms by it.
void Settings::ButtonLogoutHandler_Inspector() {
  ClearConsole();
  RestAPI::UserLogged = false;
  RestAPI::SetCredentials({});
  data::LocalStorage::ResetCredentials();
  UpdateComponents();
  Publish(Type::LOGOUT, Status::OK);
  Tracker::Track(A::SETTINGS_LOGOUT);
  if (statusMenu == StatusMenu::OPENED) FocusForm();
}

void Settings::ButtonRegisterHandler_Inspector() {
  RegisterCheck* check = registerCheck.get();
  if (!registerCheckEnabled || !check) {
    OpenRegisterAddress();
    return;
  }
  // Hidden directly, without UpdateComponents; the check's call-backs redraw the menu and bring
  // the form back.
  SetActive(Interface::FormLogin::body, false);
  check->Open();
}

void Settings::OpenRegisterAddress() {
  Application::OpenURL(zubrakUrl_);
  Tracker::Track(A::SETTINGS_REGISTER);
}

// ---- service answers ----

bool Settings::RenewSession() {
  network::Token* token = RestAPI::tokenService.get();
  // DISABLED covers both refusals: it is the initial value until the first login chain ends, and
  // the value during every later one.
  if (!token || statusButtons != StatusButtons::ENABLED) return false;
  statusButtons = StatusButtons::DISABLED;
  // Sends CreateTokenHandler to the stored credentials instead of those last typed in the form.
  loginMethod = LoginMethod::AUTO;
  UpdateComponents();
  token->CreateToken(RestAPI::Uuid());
  return true;
}

void Settings::RestApiInitHandler(const network::events::RestAPIEventResponse& r) {
  if (r.eventStatus != network::events::SimpleStatus::OK) return;  // no services: the buttons stay disabled
  // The buttons are not touched here: they are still DISABLED from the start and stay so until
  // this chain ends.
  loginMethod = LoginMethod::AUTO;
  if (network::Token* token = RestAPI::tokenService.get()) token->CreateToken(RestAPI::Uuid());
}

// Second step of both kinds of login. A failure ends the chain with TOKEN and ERROR; an automatic
// login that stops here publishes no LOGIN_AUTO, so a listener has to watch both types.
void Settings::CreateTokenHandler(const network::events::Token_CreateTokenEventResponse& r) {
  if (r.eventStatus != OperationStatus::OK) {
    statusButtons = StatusButtons::ENABLED;
    // A manual login that ends here says why; the next attempt asks for a
    // token again (RestAPI::Token is empty).
    if (loginMethod == LoginMethod::MANUAL) PrintError(network::events::EnumName(r.eventStatus), kHttpErrorText);
    UpdateComponents();
    Publish(Type::TOKEN, Status::ERROR);
    if (loginMethod == LoginMethod::MANUAL) RefocusLoginField();
    return;
  }
  Publish(Type::TOKEN, Status::OK);
  network::Token* token = RestAPI::tokenService.get();
  if (!token) return;
  // The form's credentials were put aside when the button was pressed, so later typing does not
  // change what is sent.
  if (loginMethod == LoginMethod::MANUAL) {
    token->Login(credentials, RestAPI::Token());
    return;
  }
  network::data::Credentials stored = data::LocalStorage::LoadCredentials();
  if (stored.Validate()) {
    credentials = stored;
    token->Login(credentials, RestAPI::Token());
    return;
  }
  // Nothing usable is stored, so no login is sent. LOGIN_AUTO with ERROR is still published, which
  // tells listeners that the automatic attempt is over.
  statusButtons = StatusButtons::ENABLED;
  UpdateComponents();
  Publish(Type::LOGIN_AUTO, Status::ERROR);
}

void Settings::GetTokenStatusHandler(const network::events::Token_GetStatusEventResponse& r) {
  if (!statusAsked_) return;  // not the manual login's question
  // Cleared at once, so one question accepts one answer.
  statusAsked_ = false;
  network::Token* token = RestAPI::tokenService.get();
  switch (r.eventStatus) {
    case OperationStatus::ERROR:  // dead, and emptied: a new token first
      // `loginMethod` is still MANUAL, so CreateTokenHandler carries on with the same typed
      // credentials.
      if (token) token->CreateToken(RestAPI::Uuid());
      return;
    case OperationStatus::OK:
      if (token) token->Login(credentials, RestAPI::Token());
      return;
    case OperationStatus::NETWORK_ERROR:
    case OperationStatus::HTTP_ERROR:
      // The message can be empty: PrintError uses it for "ERROR" alone, and that case was handled
      // above.
      PrintError(network::events::EnumName(r.eventStatus), "");
      statusButtons = StatusButtons::ENABLED;
      UpdateComponents();
      RefocusLoginField();
      return;
  }
}

// Last step of both kinds of login; every path unlocks the buttons before it redraws, so the bar
// and the label are painted as enabled.
void Settings::LoginHandler(const network::events::Token_LoginEventResponse& r) {
  const bool ok = r.eventStatus == OperationStatus::OK;
  if (loginMethod == LoginMethod::MANUAL) {
    if (ok) {
      // Stored only after the service accepted them, so a mistyped password never reaches the
      // automatic login.
      data::LocalStorage::SaveCredentials(credentials);
      Publish(Type::LOGIN_MANUAL, Status::OK);
      statusButtons = StatusButtons::ENABLED;
      CloseLoginForm();
    } else {
      PrintError(network::events::EnumName(r.eventStatus), kLoginRefusedText);
      Publish(Type::LOGIN_MANUAL, Status::ERROR);
      statusButtons = StatusButtons::ENABLED;
      UpdateComponents();
      RefocusLoginField();
    }
    return;
  }
  if (!ok) data::LocalStorage::ResetCredentials();  // not tried again at the next start
  Publish(Type::LOGIN_AUTO, ok ? Status::OK : Status::ERROR);
  statusButtons = StatusButtons::ENABLED;
  UpdateComponents();
}

// The closing half of ButtonMenuHandler_Inspector without its test of the buttons. After a manual
// login, listeners get LOGIN_MANUAL first and MENU_CLOSE second.
void Settings::CloseLoginForm() {
  statusMenu = StatusMenu::CLOSED;
  SetPlaceholdersDefault();
  UpdateComponents();
  Publish(Type::MENU_CLOSE, Status::OK);
  Tracker::Track(A::SETTINGS_CLOSE);
}

// ---- form and console ----

bool Settings::ValidateFormLogin() {
  // The loop does not stop at the first fault, so each empty field gets its warning colour. With
  // the user "ada" and no password, the first placeholder turns default, the second warning, and
  // the result is false.
  bool valid = true;
  for (InputField* f : {Interface::FormLogin::inputFieldUser.get(), Interface::FormLogin::inputFieldPassword.get()}) {
    if (!f) {
      valid = false;
      continue;
    }
    const bool empty = f->text().empty();
    f->placeholderColor = empty ? colors.formInputPlaceholderWarning : colors.formInputPlaceholderDefault;
    if (empty) valid = false;
  }
  return valid;
}

// `message` counts only for "ERROR"; the other two failures have fixed texts. A refused login thus
// shows the caller's kLoginRefusedText, while "NETWORK_ERROR" shows kNetworkErrorText whatever was
// passed. Any other name leaves the console unchanged.
void Settings::PrintError(const std::string& errorName, const std::string& message) {
  Text* console = Interface::Console::textField.get();
  if (!console) return;
  if (errorName == "ERROR")
    console->text = message;
  else if (errorName == "NETWORK_ERROR")
    console->text = kNetworkErrorText;
  else if (errorName == "HTTP_ERROR")
    console->text = kHttpErrorText;
}

void Settings::ClearConsole() {
  if (Text* console = Interface::Console::textField.get()) console->text.clear();
}

void Settings::SetPlaceholdersDefault() {
  for (InputField* f : {Interface::FormLogin::inputFieldUser.get(), Interface::FormLogin::inputFieldPassword.get()})
    if (f) f->placeholderColor = colors.formInputPlaceholderDefault;
}

void Settings::Publish(Type type, Status status) {
  events::SettingsEventResponse response;
  response.eventStatus = status;
  SettingsEvent::InvokeEvent(type, response);
}

void Settings::FocusForm() {
  if (statusMenu != StatusMenu::OPENED) return;
  // Tests the form's real visibility rather than UserLogged, so while the register check hides the
  // form the focus is not taken from it.
  if (GameObject* login = Interface::FormLogin::body.get(); login && login->activeInHierarchy()) {
    if (InputField* user = Interface::FormLogin::inputFieldUser.get()) {
      user->Select();
      user->ActivateInputField();
    }
    return;
  }
  // Signed in: the focus starts on the menu button, which only closes the
  // menu. Enter is also Home's play key, so a stray one must not log out;
  // the player moves the focus to the logout button first.
  if (GameObject* logout = Interface::FormLogout::body.get(); logout && logout->activeInHierarchy())
    if (Image* bar = Interface::Menu::button.get())
      if (Button* b = bar->gameObject().GetComponent<Button>()) b->Select();
}

// After a refused or failed manual login the field the player was in takes
// the focus and edits again: typing and BackSpace work at once, as before
// the attempt (Return had ended the field's edit to send the form).
void Settings::RefocusLoginField() {
  if (statusMenu != StatusMenu::OPENED || RestAPI::UserLogged) return;
  GameObject* login = Interface::FormLogin::body.get();
  if (!login || !login->activeInHierarchy()) return;
  // Empty when no field has ended an edit yet; the nickname field then takes the focus.
  InputField* field = loginField_.get();
  if (!field) field = Interface::FormLogin::inputFieldUser.get();
  if (!field) return;
  field->Select();
  field->ActivateInputField();
}

// ---- display ----

void Settings::UpdateComponents() {
  // Draws everything from the current state and keeps none of its own, so it can be called at any
  // time and repeatedly. UpdateForms must precede the register check's part below, because it
  // switches the login form on again.
  UpdateMenu();
  UpdateForms();
  UpdateConsole();
  UpdateBackground();
  // The open menu covers the scene: the keyboard stays on the menu's controls.
  EventSystem::SetNavigationScope(statusMenu == StatusMenu::OPENED ? &gameObject() : nullptr);
  // The register check stands in for the login form while it is open.
  if (RegisterCheck* check = registerCheck.get(); check && check->IsOpen()) {
    // Close and not Cancel: onCancelled would call UpdateComponents again from inside this call.
    if (statusMenu != StatusMenu::OPENED || RestAPI::UserLogged)
      check->Close();
    else
      SetActive(Interface::FormLogin::body, false);
  }
}

void Settings::UpdateMenu() {
  const Color foreground =
      statusMenu == StatusMenu::OPENED ? colors.menuForegroundOpened : colors.menuForegroundClosed;
  Image* button = Interface::Menu::button.get();
  Image* avatar = Interface::Menu::avatar.get();
  Text* user = Interface::Menu::textFieldUser.get();
  if (button) {
    button->color = foreground;
    button->sprite = statusMenu == StatusMenu::OPENED ? sprites.menuClose : sprites.menuOpen;
  }
  if (avatar) avatar->color = foreground;
  if (user) user->color = foreground;
  // Has to follow the foreground colour set above, which it overrides for the button alone; the
  // avatar and name keep theirs.
  if (button && statusButtons == StatusButtons::DISABLED) button->color = colors.buttonDisabled;
  if (RestAPI::UserLogged) {
    if (avatar) avatar->sprite = sprites.avatarSigned;
    if (user) user->text = RestAPI::Credentials().user;
  } else {
    if (avatar) avatar->sprite = sprites.avatarUnsigned;
    if (user) user->text.clear();
  }
}

void Settings::UpdateForms() {
  // Closed hides both forms whatever the login state, and leaves the typed text in the fields.
  if (statusMenu == StatusMenu::CLOSED) {
    SetActive(Interface::FormLogin::body, false);
    SetActive(Interface::FormLogout::body, false);
    return;
  }
  if (RestAPI::UserLogged) {
    // Emptied when the menu is drawn open for a signed-in player, so the old name and password are
    // gone when the login form next appears.
    if (InputField* f = Interface::FormLogin::inputFieldUser.get()) f->SetText("");
    if (InputField* f = Interface::FormLogin::inputFieldPassword.get()) f->SetText("");
    SetActive(Interface::FormLogin::body, false);
    SetActive(Interface::FormLogout::body, true);
    if (Text* t = Interface::FormLogout::userTextField.get()) t->text = RestAPI::Credentials().user;
  } else {
    SetActive(Interface::FormLogin::body, true);
    SetActive(Interface::FormLogout::body, false);
  }
  if (Text* label = Interface::FormLogin::buttonTextField.get())
    label->color = statusButtons == StatusButtons::ENABLED ? colors.buttonEnabled : colors.buttonDisabled;
}

void Settings::UpdateConsole() {
  if (statusMenu == StatusMenu::OPENED) {
    SetActive(Interface::Console::body, true);
    return;
  }
  // Closing also empties the text, so an old error does not greet the player at the next opening.
  SetActive(Interface::Console::body, false);
  ClearConsole();
}

void Settings::UpdateBackground() {
  if (statusMenu != StatusMenu::OPENED) {
    SetActive(Interface::Background::body, false);
    return;
  }
  SetActive(Interface::Background::body, true);
  if (Image* area = Interface::Background::area.get()) area->color = colors.menuBackground;
}

}  // namespace hopsa::settings
