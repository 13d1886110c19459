// The settings menu's login roads against the real local portal and the real
// keyring: the automatic login at start with and without a stored login, the
// manual login on the keyboard (with a dead token), refused and failed logins
// with their console texts, logout, the bar only in "Home", and switched-off
// network services.
#include "network/SettingsFixture.h"
#include "game/shell/HomeController.h"
#include "scenes/GameScenes.h"
#include "template/network/LocalStorage.h"
#include "template/portal/settings/Interface.h"

namespace hopsa::test {
namespace {

using settings::Interface;
using settings::Settings;
using settings::StatusButtons;
using settings::StatusMenu;
using Lines = std::vector<std::string>;

Button* MenuButton() { return Interface::Menu::button->gameObject().GetComponent<Button>(); }
Button* LoginButton() { return Interface::Child(Interface::FormLogin::body.get(), 5)->GetComponent<Button>(); }

Lines InfoLinesWith(const LogCapture& log, const std::string& suffix) {
  Lines out;
  for (const LogEntry& e : log.Entries())
    if (e.level == LogLevel::Info && e.text.find(suffix) != std::string::npos) out.push_back(e.text);
  return out;
}

TEST_F(SettingsTest, AutomaticLoginWithTheStoredLogin) {
  StoreLogin(sim().demoUser, sim().demoPassword);
  LoadHome();
  // The menu heard INIT first, and asked for a token at once.
  EXPECT_EQ(transfersAtInit, 1);
  // Until the automatic login ends the menu button is grey and does nothing.
  EXPECT_EQ(menu().statusButtons, StatusButtons::DISABLED);
  EXPECT_EQ(Interface::Menu::button->color, menu().colors.buttonDisabled);
  MenuButton()->Press();
  EXPECT_EQ(menu().statusMenu, StatusMenu::CLOSED);

  ASSERT_TRUE(AwaitAutoLogin());
  EXPECT_EQ(Journal(), (Lines{"TOKEN OK", "LOGIN_AUTO OK"}));
  EXPECT_EQ(InfoLinesWith(*log, "eventStatus"), (Lines{"TokenHandler eventStatus: OK", "LoginAutoHandler eventStatus: OK"}));
  EXPECT_EQ(OperationsSince(0).back(), "login");
  EXPECT_TRUE(RestAPI::UserLogged);
  EXPECT_EQ(menu().statusButtons, StatusButtons::ENABLED);
  EXPECT_EQ(Interface::Menu::button->color, menu().colors.menuForegroundClosed);
  EXPECT_EQ(Interface::Menu::button->sprite, menu().sprites.menuOpen);
  EXPECT_EQ(Interface::Menu::avatar->sprite, menu().sprites.avatarSigned);
  EXPECT_EQ(Interface::Menu::textFieldUser->text, sim().demoUser);
  EXPECT_FALSE(Interface::Background::body->activeSelf());
  EXPECT_FALSE(Interface::FormLogin::body->activeSelf());
}

TEST_F(SettingsTest, AutomaticLoginWithoutAValidStoredLogin) {
  struct Case {
    const char* what;
    std::string user, password;  // stored before the start; both empty: nothing stored
    bool loginSent;
  };
  const Case cases[] = {
      {"nothing stored", "", "", false},
      {"only a user", "someone", "", false},
      {"a refused login", "demo-who-is-not", "not-the-password", true},
  };
  Secret("not-the-password");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (!c.user.empty()) StoreLogin(c.user, c.password);
    const size_t mark = RecordCount();
    LoadHome();
    ASSERT_TRUE(AwaitAutoLogin());
    EXPECT_EQ(Journal(), (Lines{"TOKEN OK", "LOGIN_AUTO ERROR"}));
    EXPECT_EQ(InfoLinesWith(*log, "eventStatus"),
              (Lines{"TokenHandler eventStatus: OK", "LoginAutoHandler eventStatus: ERROR"}));
    EXPECT_EQ(OperationsSince(mark), c.loginSent ? (Lines{"createToken", "login"}) : (Lines{"createToken"}));
    EXPECT_EQ(menu().statusButtons, StatusButtons::ENABLED);
    EXPECT_EQ(Interface::Menu::avatar->sprite, menu().sprites.avatarUnsigned);
    EXPECT_EQ(Interface::Menu::textFieldUser->text, "");
    // A refused login is not tried again at the next start.
    if (c.loginSent) {
      EXPECT_EQ(Stored("user"), "");
      EXPECT_EQ(Stored("password"), "");
    }
  }
}

TEST_F(SettingsTest, ManualLoginOnTheKeyboardWithADeadToken) {
  LoadHome();
  ASSERT_TRUE(AwaitAutoLogin());
  EXPECT_EQ(focused(), play.get());
  RestAPI::SetToken("0123456789abcdef0123456789abcdef");  // one the portal never gave out
  Journal().clear();
  analytics->names.clear();
  const size_t mark = RecordCount();

  Press(Key::Tab);
  EXPECT_EQ(focused(), MenuButton());
  Press(Key::Return);
  ASSERT_EQ(menu().statusMenu, StatusMenu::OPENED);
  InputField* user = Interface::FormLogin::inputFieldUser.get();
  InputField* password = Interface::FormLogin::inputFieldPassword.get();
  EXPECT_EQ(focused(), user);
  EXPECT_TRUE(user->IsEditing());
  Type(sim().demoUser);
  Press(Key::Tab);
  EXPECT_EQ(focused(), password);
  EXPECT_TRUE(password->IsEditing());
  Type(sim().demoPassword);
  EXPECT_EQ(password->DisplayedText(), std::string(InputField::CharacterCount(sim().demoPassword), '*'));
  Press(Key::Tab);
  EXPECT_EQ(focused(), LoginButton());
  Press(Key::Return);

  ASSERT_TRUE(AwaitPublications(4));
  EXPECT_EQ(Journal(), (Lines{"MENU_OPEN OK", "TOKEN OK", "LOGIN_MANUAL OK", "MENU_CLOSE OK"}));
  EXPECT_EQ(OperationsSince(mark), (Lines{"getStatus", "createToken", "login"}));
  EXPECT_EQ(analytics->names, (Lines{"SettingsOpen", "SettingsLogin", "SettingsClose"}));
  EXPECT_EQ(Stored("user"), sim().demoUser);
  EXPECT_EQ(Stored("password"), sim().demoPassword);
  EXPECT_EQ(menu().statusMenu, StatusMenu::CLOSED);
  EXPECT_EQ(focused(), play.get());
  EXPECT_EQ(Interface::Menu::avatar->sprite, menu().sprites.avatarSigned);
  EXPECT_EQ(Interface::Menu::textFieldUser->text, sim().demoUser);
  // Opened again, the menu shows the logout form, and the login form is emptied.
  Press(Key::Tab);
  Press(Key::Return);
  EXPECT_TRUE(Interface::FormLogout::body->activeSelf());
  EXPECT_EQ(user->text(), "");
  EXPECT_EQ(password->text(), "");
}

TEST_F(SettingsTest, RefusedManualLoginShowsWhyAndKeepsTheForm) {
  Secret("not-the-password");
  LoadHome();
  ASSERT_TRUE(AwaitAutoLogin());
  Press(Key::Tab);
  Press(Key::Return);
  InputField* user = Interface::FormLogin::inputFieldUser.get();
  InputField* password = Interface::FormLogin::inputFieldPassword.get();
  Journal().clear();
  analytics->names.clear();
  size_t mark = RecordCount();

  // An empty nickname: its placeholder warns, nothing is sent or tracked.
  Press(Key::Tab);
  Type("not-the-password");
  Press(Key::Return);
  EXPECT_EQ(user->placeholderColor, menu().colors.formInputPlaceholderWarning);
  EXPECT_EQ(password->placeholderColor, menu().colors.formInputPlaceholderDefault);
  backend.StepFrames(5);
  EXPECT_EQ(RecordCount(), mark);
  EXPECT_TRUE(analytics->names.empty());

  // Filled in, Return in the nickname field logs in; the portal refuses.
  user->Select();
  user->ActivateInputField();
  backend.StepFrame();
  Type(sim().demoUser);
  Press(Key::Return);
  EXPECT_EQ(user->placeholderColor, menu().colors.formInputPlaceholderDefault);
  EXPECT_EQ(menu().statusButtons, StatusButtons::DISABLED);
  ASSERT_TRUE(AwaitPublications(1));
  EXPECT_EQ(Journal(), (Lines{"LOGIN_MANUAL ERROR"}));
  EXPECT_EQ(OperationsSince(mark), (Lines{"getStatus", "login"}));  // the token was alive
  EXPECT_EQ(Interface::Console::textField->text, "Uživatele se nepodařilo přihlásit.\nZkontroluj přezdívku a heslo.");
  EXPECT_EQ(menu().statusMenu, StatusMenu::OPENED);
  EXPECT_TRUE(Interface::FormLogin::body->activeSelf());
  EXPECT_TRUE(Interface::Console::body->activeSelf());
  EXPECT_EQ(user->text(), sim().demoUser);
  EXPECT_EQ(password->text(), "not-the-password");
  EXPECT_EQ(menu().statusButtons, StatusButtons::ENABLED);
  EXPECT_EQ(Stored("user"), "(NotFound)");

  // Closing the menu hides and empties the console; opening it again keeps it empty.
  Press(Key::Escape);
  EXPECT_EQ(Journal().back(), "MENU_CLOSE OK");
  EXPECT_EQ(focused(), play.get());
  EXPECT_EQ(Interface::Console::textField->text, "");
  EXPECT_FALSE(Interface::Console::body->activeSelf());
}

TEST_F(SettingsTest, FailedManualLoginsShowTheirText) {
  struct Case {
    const char* fault;
    const char* text;
    Lines published;
    bool noToken = false;  // the login starts with createToken
  };
  const Case cases[] = {
      {"login=drop@1", Settings::kNetworkErrorText, {"LOGIN_MANUAL ERROR"}},
      {"getStatus=drop@1", Settings::kNetworkErrorText, {}},
      {"getStatus=status:500@1", Settings::kHttpErrorText, {}},
      {"login=status:503@1", Settings::kHttpErrorText, {"LOGIN_MANUAL ERROR"}},
      // A failed token request of a manual login says so too (the player pressed
      // the button); these come last, as they leave no token behind.
      {"createToken=drop@1", Settings::kNetworkErrorText, {"TOKEN ERROR"}, true},
      {"createToken=status:502@1", Settings::kHttpErrorText, {"TOKEN ERROR"}, true},
  };
  LoadHome();
  ASSERT_TRUE(AwaitAutoLogin());
  MenuButton()->Press();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Journal().clear();
    ASSERT_TRUE(sim().Fault(c.fault));
    Interface::FormLogin::inputFieldUser->SetText(sim().demoUser);
    Interface::FormLogin::inputFieldPassword->SetText(sim().demoPassword);
    if (c.noToken) RestAPI::SetToken("");
    LoginButton()->Press();
    ASSERT_TRUE(StepUntil([&] { return menu().statusButtons == StatusButtons::ENABLED; }));
    EXPECT_EQ(Interface::Console::textField->text, c.text);
    EXPECT_EQ(Journal(), c.published);
    EXPECT_FALSE(RestAPI::UserLogged);
    EXPECT_EQ(menu().statusMenu, StatusMenu::OPENED);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(sim().ClearFaults());
    // No token is asked for here: the menu hears every CREATE_TOKEN and would log in.
    EXPECT_EQ(RestAPI::Token().empty(), c.noToken);
  }
}

// However a login attempt ends without a login, the field the player was
// in edits again at once: typing and BackSpace change its text with no
// extra key in between.
TEST_F(SettingsTest, AfterARefusedOrFailedLoginTheFieldTakesTypingAtOnce) {
  struct Case {
    const char* what;
    const char* fault;     // of the portal, for this attempt ("" none)
    const char* user;      // typed into the two fields
    const char* password;
    bool fromPassword;     // Return pressed in the password field, else in the nickname
    bool noToken = false;  // the login starts with createToken (last: it leaves no token)
  };
  const Case cases[] = {
      {"refused password", "", "demo", "not-the-password", true},
      {"refused, Return in the nickname", "", "demo", "not-the-password", false},
      {"no network at login", "login=drop@1", "demo", "x", true},
      {"no network at the status", "getStatus=drop@1", "demo", "x", true},
      {"portal error at the status", "getStatus=status:500@1", "demo", "x", false},
      {"empty password", "", "demo", "", false},
      {"empty nickname", "", "", "x", true},
      {"no network for a new token", "createToken=drop@1", "demo", "x", false, true},
  };
  Secret("not-the-password");
  LoadHome();
  ASSERT_TRUE(AwaitAutoLogin());
  Press(Key::Tab);
  Press(Key::Return);
  ASSERT_EQ(menu().statusMenu, StatusMenu::OPENED);
  InputField* user = Interface::FormLogin::inputFieldUser.get();
  InputField* password = Interface::FormLogin::inputFieldPassword.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (*c.fault) ASSERT_TRUE(sim().Fault(c.fault));
    if (c.noToken) RestAPI::SetToken("");
    user->SetText(c.user);
    password->SetText(c.password);
    InputField* field = c.fromPassword ? password : user;
    field->Select();
    field->ActivateInputField();
    backend.StepFrame();
    const size_t mark = RecordCount();
    Press(Key::Return);
    ASSERT_TRUE(StepUntil([&] { return menu().statusButtons == StatusButtons::ENABLED; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(RecordCount() > mark, *c.user && *c.password);  // an empty field sends nothing
    EXPECT_FALSE(RestAPI::UserLogged);
    EXPECT_EQ(focused(), field);
    EXPECT_TRUE(field->IsEditing());
    const std::string before = field->text();
    Type("ab");
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), before + "a");
    ASSERT_TRUE(sim().ClearFaults());
  }
}

TEST_F(SettingsTest, LogoutEmptiesTheStoredLoginAndShowsTheEmptyForm) {
  StoreLogin(sim().demoUser, sim().demoPassword);
  LoadHome();
  ASSERT_TRUE(AwaitAutoLogin());
  ASSERT_TRUE(RestAPI::UserLogged);
  Press(Key::Tab);
  Press(Key::Return);
  ASSERT_TRUE(Interface::FormLogout::body->activeSelf());
  EXPECT_FALSE(Interface::FormLogin::body->activeSelf());
  EXPECT_EQ(Interface::FormLogout::userTextField->text, sim().demoUser);
  Journal().clear();
  const size_t mark = RecordCount();

  // The signed-in menu opens on its close control: a stray Enter (Home's
  // play key) closes the menu and the player stays signed in.
  EXPECT_EQ(focused(), MenuButton());
  Press(Key::Return);
  EXPECT_EQ(Journal(), (Lines{"MENU_CLOSE OK"}));
  EXPECT_TRUE(RestAPI::UserLogged);
  EXPECT_EQ(Stored("user"), sim().demoUser);
  Press(Key::Tab);
  Press(Key::Return);
  ASSERT_EQ(menu().statusMenu, StatusMenu::OPENED);
  EXPECT_EQ(focused(), MenuButton());
  Journal().clear();

  // Logging out takes moving the focus to the logout button first.
  Press(Key::Down);
  ASSERT_EQ(focused(), Interface::Child(Interface::FormLogout::body.get(), 3)->GetComponent<Button>());
  Press(Key::Return);
  EXPECT_EQ(Journal(), (Lines{"LOGOUT OK"}));
  EXPECT_EQ(RecordCount(), mark);  // no service is called
  EXPECT_FALSE(RestAPI::UserLogged);
  EXPECT_EQ(RestAPI::Credentials().user, "");
  // Emptied, not deleted.
  EXPECT_EQ(Stored("user"), "");
  EXPECT_EQ(Stored("password"), "");
  EXPECT_EQ(menu().statusMenu, StatusMenu::OPENED);
  EXPECT_TRUE(Interface::FormLogin::body->activeSelf());
  EXPECT_FALSE(Interface::FormLogout::body->activeSelf());
  EXPECT_EQ(Interface::FormLogin::inputFieldUser->text(), "");
  EXPECT_EQ(Interface::FormLogin::inputFieldPassword->text(), "");
  EXPECT_EQ(Interface::Menu::avatar->sprite, menu().sprites.avatarUnsigned);
  EXPECT_EQ(Interface::Menu::textFieldUser->text, "");
  EXPECT_EQ(focused(), Interface::FormLogin::inputFieldUser.get());
}

TEST_F(SettingsTest, TheBarShowsOnlyInHomeAndTheMenuStaysOne) {
  LoadHome();
  ASSERT_TRUE(AwaitAutoLogin());
  Settings* first = &menu();
  SceneManager::LoadSceneNow("Level Select");
  backend.StepFrame();
  ASSERT_EQ(Settings::instance.get(), first);  // kept across the load
  EXPECT_FALSE(Interface::Menu::body->activeSelf());
  EXPECT_FALSE(Interface::Background::body->activeSelf());

  LoadHome();
  backend.StepFrames(3);
  std::vector<Settings*> all;
  World::Get().FindObjectsOfType(all);
  EXPECT_EQ(all, std::vector<Settings*>{first});  // the new copy removed itself
  EXPECT_TRUE(Interface::Menu::body->activeSelf());
  EXPECT_EQ(Journal(), (Lines{"TOKEN OK", "LOGIN_AUTO ERROR"}));  // no second automatic login
  // The new home scene's play control has the focus, and gets it back after the menu.
  EXPECT_EQ(focused(), play.get());
  MenuButton()->Press();
  MenuButton()->Press();
  EXPECT_EQ(focused(), play.get());
}

TEST_F(SettingsTest, SwitchedOffNetworkServicesKeepTheMenuDisabled) {
  const size_t mark = RecordCount();
  LoadHome(Zubrak::NetworkServicesStatus::DISABLED);
  backend.StepFrames(30);
  EXPECT_EQ(transfersAtInit, -1);  // no INIT
  EXPECT_EQ(menu().statusButtons, StatusButtons::DISABLED);
  EXPECT_EQ(Interface::Menu::button->color, menu().colors.buttonDisabled);
  MenuButton()->Press();
  Press(Key::Tab);
  Press(Key::Return);
  EXPECT_EQ(menu().statusMenu, StatusMenu::CLOSED);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(RecordCount(), mark);
}

TEST_F(SettingsTest, TheGamesHomeSceneStartsTheMenuBeforeTheBootstrapAndFixesTheFocusOrder) {
  Application::SetDevelopmentBuild(true);  // with the clear-save button
  SceneManager::SetBuildList(GameScenes());
  const size_t mark = RecordCount();
  SceneManager::LoadSceneNow("Home");
  Journalling();
  ASSERT_TRUE(AwaitAutoLogin());
  EXPECT_EQ(Journal(), (Lines{"TOKEN OK", "LOGIN_AUTO ERROR"}));
  EXPECT_EQ(OperationsSince(mark).front(), "createToken");  // the menu heard INIT
  EXPECT_EQ(menu().statusButtons, StatusButtons::ENABLED);

  // Play, the menu button, then the other controls (the adults' calibration
  // entry) with clear-save last.
  Button* playControl = HomeController::Instance->button.get();
  Button* clearSave = World::Get().Find("ClearSave")->GetComponent<Button>();
  Button* calibration = World::Get().Find("Calibration")->GetComponent<Button>();
  EXPECT_EQ(focused(), playControl);
  Press(Key::Tab);
  EXPECT_EQ(focused(), MenuButton());
  Press(Key::Tab);
  EXPECT_EQ(focused(), calibration);
  Press(Key::Tab);
  EXPECT_EQ(focused(), clearSave);
  Press(Key::Tab);
  EXPECT_EQ(focused(), playControl);
  Press(Key::Tab);
  Press(Key::Return);
  EXPECT_EQ(menu().statusMenu, StatusMenu::OPENED);
  EXPECT_EQ(focused(), Interface::FormLogin::inputFieldUser.get());
  EXPECT_FALSE(playControl->interactable);  // the save game's handler: no play while the menu is open
  Press(Key::Escape);
  EXPECT_EQ(Journal().back(), "MENU_CLOSE OK");
  EXPECT_EQ(focused(), playControl);
  EXPECT_TRUE(playControl->interactable);
}

}  // namespace
}  // namespace hopsa::test
