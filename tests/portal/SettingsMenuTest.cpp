// The settings menu's display, keyboard and register check, without a
// portal: the layout the menu binds, the colours and pictures of each state,
// the bar only in "Home", no menu in a browser, and the adult check in front
// of the register link.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/HomeController.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/SettingsMenu.h"
#include "template/portal/PortalConfig.h"
#include "template/portal/settings/Interface.h"
#include "template/portal/settings/RegisterCheck.h"
#include "template/portal/settings/Settings.h"
#include "template/network/RestAPI.h"
#include "ui/UITestSupport.h"

namespace hopsa::test {
namespace {

using namespace settings;
using SType = events::SettingsEventType;

// Names are kept in the order they arrive and the parameters are ignored, so a test can compare
// the full sequence of events.
struct Analytics : IAnalytics {
  std::vector<std::string> names;
  void CustomEvent(const std::string& name, const AnalyticsParams&) override { names.push_back(name); }
};
// Records the address and opens nothing, so a test can check both how often the link was followed
// and where it led.
struct Urls : IUrlOpener {
  std::vector<std::string> opened;
  void Open(const std::string& url) override { opened.push_back(url); }
};

// Both listeners write to one list, so it shows the order of opening and closing as well as their
// number. It is global because the listeners are plain functions; SetUp empties it.
std::vector<std::string> gPublished;
void OnOpen(const events::SettingsEventResponse&) { gPublished.push_back("MENU_OPEN"); }
void OnClose(const events::SettingsEventResponse&) { gPublished.push_back("MENU_CLOSE"); }

// Runs the menu in a small "Home" scene with one play button, which holds the focus whenever the
// menu is closed. Tests act through simulated keys or by pressing a button directly, then read the
// static Interface references and the Settings singleton.
class SettingsMenuTest : public ::testing::Test {
 protected:
  static constexpr const char* kPortal = "https://portal.example/hopsa/";
  void SetUp() override {
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    Services::SetAnalytics(analytics);
    Services::SetUrlOpener(urls);
    // The singleton is static and could still refer to the menu of the test before.
    Settings::instance.reset();
    gPublished.clear();
    PortalConfig config;
    config.portalWebAddress = kPortal;
    // The portal address is set before a scene is loaded, since the menu takes its link from the
    // current configuration.
    PortalConfig::SetCurrent(config);
    backend.Attach();
    backend.SetFps(60);
    SceneManager::SetBuildList({{"Home", [this] { BuildHome(); }}, {"Level Select", [] {}}});
  }
  // The platform and the portal configuration are global and go back to their defaults. The login
  // state in RestAPI is not touched here, so tests that change it put it back themselves.
  void TearDown() override {
    World::Reset();
    backend.Detach();
    Application::SetPlatform(RuntimePlatform::Desktop);
    PortalConfig::SetCurrent(PortalConfig());
  }
  // Runs at each load of "Home" and points `play` at the new button, so a pointer copied before a
  // reload must not be used after it. The button is also handed to HomeController, through which
  // it gets the focus.
  void BuildHome() {
    scene_parts::SettingsMenu();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    GameObject& p = GameObject::Create("Play", &canvas);
    p.AddComponent<RectTransform>().Centered({0, 0}, {200, 200});
    play = &p.AddComponent<Button>();
    GameObject::Create("HomeController").AddComponent<HomeController>([this](HomeController& h) { h.button = play; });
  }
  // Home with the automatic login over (as if it had ended without a login).
  Settings& StartHome() {
    // The listeners are added after the first frame, so gPublished holds only what the test itself
    // sets off.
    SceneManager::LoadSceneNow("Home");
    backend.StepFrame();
    Settings& s = *Settings::instance;
    events::SettingsEvent::AddEventListener(SType::MENU_OPEN, OnOpen);
    events::SettingsEvent::AddEventListener(SType::MENU_CLOSE, OnClose);
    // The menu starts with its buttons disabled, and in that state its handler ignores presses.
    // The status is therefore enabled by hand, and UpdateComponents carries it over to the
    // colours.
    s.statusButtons = StatusButtons::ENABLED;
    s.UpdateComponents();
    return s;
  }
  // The key is stamped with the current game time, then two frames run so that the key and its
  // effects are handled before the test looks at the result.
  void Press(Key k) {
    backend.KeyPress(Time::timeAsDouble, k);
    backend.StepFrames(2);
  }
  // The text is sent as one Text event and not as single keys, so a field has to be taking input
  // when this is called.
  void Type(const std::string& text) {
    InputScript::Event e;
    e.kind = InputScript::Event::Kind::Text;
    e.text = text;
    backend.At(Time::timeAsDouble, e);
    backend.StepFrames(2);
  }
  // The object must carry a Button, as the result is dereferenced without a check.
  static Button& ButtonOf(GameObject* o) { return *o->GetComponent<Button>(); }
  // The link is found by its position in the login form: child 5 is the login button and child 6
  // the register link. Moving the parts in the layout means changing these numbers too.
  static Button& RegisterButton() { return ButtonOf(Interface::Child(Interface::FormLogin::body.get(), 6)); }

  std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
  std::shared_ptr<Urls> urls = std::make_shared<Urls>();
  HeadlessBackend backend;
  // Collects the log for the whole life of the fixture, so messages written while the scene is
  // built are in it too.
  LogCapture log;
  Button* play = nullptr;
};

// Loads the scene directly and not through StartHome, which would enable the buttons and hide the
// start state that is checked here.
TEST_F(SettingsMenuTest, TheLayoutHoldsTheGroupsAtTheirPositionsAndStartsClosedAndGrey) {
  SceneManager::LoadSceneNow("Home");
  backend.StepFrame();
  ASSERT_TRUE(Settings::instance);
  Settings& s = *Settings::instance;
  const std::vector<GameObject*>& groups = s.gameObject().children();
  const char* names[] = {"Background", "Menu", "FormLogin", "FormLogout", "Console"};
  // The order of the children is part of the layout, not just their names. A missing group makes
  // at() throw instead of reading past the end.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(groups.at(i)->name, names[i]);
  EXPECT_TRUE(Interface::Background::area && Interface::Menu::button && Interface::Menu::avatar &&
              Interface::Menu::textFieldUser && Interface::FormLogin::inputFieldUser &&
              Interface::FormLogin::inputFieldPassword && Interface::FormLogin::buttonTextField &&
              Interface::FormLogout::userTextField && Interface::Console::textField);
  EXPECT_EQ(Interface::FormLogin::inputFieldPassword->contentType, InputField::ContentType::Password);
  EXPECT_EQ(s.zubrakUrl(), kPortal);
  // The picture checks further down compare pointers, and two null sprites would be equal, so each
  // one must exist first.
  for (const Sprite* sprite : {s.sprites.menuOpen, s.sprites.menuClose, s.sprites.avatarSigned, s.sprites.avatarUnsigned})
    EXPECT_NE(sprite, nullptr);

  // A freshly built Colors and not the menu's own copy, so the defaults themselves are checked.
  const Colors c;
  const std::pair<Color, Color> defaults[] = {
      {c.menuForegroundClosed, {1, 1, 1, 1}},
      {c.menuForegroundOpened, {0, 0, 0, 1}},
      {c.formInputPlaceholderDefault, {0.6509434f, 0.6509434f, 0.6509434f, 1}},
      {c.formInputPlaceholderWarning, {1, 0, 0.3953943f, 1}},
      {c.buttonEnabled, {1, 1, 1, 1}},
      {c.buttonDisabled, {0.5f, 0.5f, 0.5f, 1}},
      {c.menuBackground, {0.4588236f, 0.7098039f, 0.654902f, 1}},
  };
  for (auto [value, expected] : defaults) EXPECT_EQ(value, expected);

  // Start: closed, grey menu button, unsigned avatar, empty name, nothing else shown.
  EXPECT_EQ(s.statusButtons, StatusButtons::DISABLED);
  // Grey wins over the closed menu's white on the button only; the avatar beside it keeps the
  // normal closed colour.
  EXPECT_EQ(Interface::Menu::button->color, c.buttonDisabled);
  EXPECT_EQ(Interface::Menu::button->sprite, s.sprites.menuOpen);
  EXPECT_EQ(Interface::Menu::avatar->color, c.menuForegroundClosed);
  EXPECT_EQ(Interface::Menu::avatar->sprite, s.sprites.avatarUnsigned);
  EXPECT_EQ(Interface::Menu::textFieldUser->text, "");
  EXPECT_TRUE(Interface::Menu::body->activeSelf());
  for (const Ref<GameObject>& hidden : {Interface::Background::body, Interface::FormLogin::body,
                                        Interface::FormLogout::body, Interface::Console::body})
    EXPECT_FALSE(hidden->activeSelf());
  // This scene has no bootstrap: the service channels have no host to register on.
  for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.text, "Zubrak prefab is missing!");
}

TEST_F(SettingsMenuTest, TheMenuButtonOpensAndClosesWithItsColoursEventsAndFocus) {
  Settings& s = StartHome();
  // Left over on purpose, to see that opening the menu empties the console.
  Interface::Console::textField->text = "old text";
  EXPECT_EQ(EventSystem::selected(), play);
  // From the play button one Tab reaches the menu button, and Return then presses it.
  Press(Key::Tab);
  Press(Key::Return);
  ASSERT_EQ(s.statusMenu, StatusMenu::OPENED);
  EXPECT_EQ(gPublished, std::vector<std::string>{"MENU_OPEN"});
  EXPECT_EQ(Interface::Console::textField->text, "");
  EXPECT_TRUE(Interface::Console::body->activeSelf());
  EXPECT_TRUE(Interface::Background::body->activeSelf());
  EXPECT_EQ(Interface::Background::area->color, s.colors.menuBackground);
  EXPECT_EQ(Interface::Menu::button->color, s.colors.menuForegroundOpened);
  EXPECT_EQ(Interface::Menu::button->sprite, s.sprites.menuClose);
  EXPECT_EQ(Interface::Menu::avatar->color, s.colors.menuForegroundOpened);
  EXPECT_EQ(Interface::Menu::textFieldUser->color, s.colors.menuForegroundOpened);
  EXPECT_TRUE(Interface::FormLogin::body->activeSelf());
  EXPECT_FALSE(Interface::FormLogout::body->activeSelf());
  EXPECT_EQ(Interface::FormLogin::buttonTextField->color, s.colors.buttonEnabled);
  // With nobody signed in, opening the menu puts the focus in the nickname field and starts
  // editing, so the player can type at once.
  EXPECT_EQ(EventSystem::selected(), Interface::FormLogin::inputFieldUser.get());
  EXPECT_TRUE(Interface::FormLogin::inputFieldUser->IsEditing());
  // The keyboard stays on the open menu: the play control beneath is never reached.
  std::vector<Selectable*> visited;
  // Six Tabs over five controls: the sixth lands on the password field again, which shows that the
  // focus goes round inside the menu and does not leave it.
  for (int i = 0; i < 6; ++i) {
    Press(Key::Tab);
    visited.push_back(EventSystem::selected());
  }
  const std::vector<Selectable*> order = {
      Interface::FormLogin::inputFieldPassword.get(),
      &ButtonOf(Interface::Child(Interface::FormLogin::body.get(), 5)), &RegisterButton(),
      Interface::Menu::button->gameObject().GetComponent<Button>(), Interface::FormLogin::inputFieldUser.get(),
      Interface::FormLogin::inputFieldPassword.get()};
  EXPECT_EQ(visited, order);
  // The round ended on the password field; its editing is stopped before the next keys are sent.
  Interface::FormLogin::inputFieldPassword->DeactivateInputField();

  // A login under way greys the menu button and the login label.
  s.statusButtons = StatusButtons::DISABLED;
  // Changing the status alone repaints nothing; the colours follow when UpdateComponents runs. The
  // menu is open here, and grey still wins over the opened colour.
  s.UpdateComponents();
  EXPECT_EQ(Interface::Menu::button->color, s.colors.buttonDisabled);
  EXPECT_EQ(Interface::FormLogin::buttonTextField->color, s.colors.buttonDisabled);
  Press(Key::Escape);  // the menu button's handler: nothing while disabled
  EXPECT_EQ(s.statusMenu, StatusMenu::OPENED);
  s.statusButtons = StatusButtons::ENABLED;

  // Traces of a failed login, a warning colour and a console message. Closing the menu has to
  // clear both, or they would greet the player at the next opening.
  Interface::FormLogin::inputFieldUser->placeholderColor = s.colors.formInputPlaceholderWarning;
  Interface::Console::textField->text = "error";
  Press(Key::Escape);
  EXPECT_EQ(s.statusMenu, StatusMenu::CLOSED);
  EXPECT_EQ(gPublished, (std::vector<std::string>{"MENU_OPEN", "MENU_CLOSE"}));
  EXPECT_EQ(analytics->names, (std::vector<std::string>{"SettingsOpen", "SettingsClose"}));
  EXPECT_EQ(Interface::FormLogin::inputFieldUser->placeholderColor, s.colors.formInputPlaceholderDefault);
  EXPECT_EQ(Interface::Console::textField->text, "");
  for (const Ref<GameObject>& hidden : {Interface::Background::body, Interface::FormLogin::body,
                                        Interface::FormLogout::body, Interface::Console::body})
    EXPECT_FALSE(hidden->activeSelf());
  // No UpdateComponents was called after the buttons were enabled again, so it is the closing
  // itself that repaints the button from grey.
  EXPECT_EQ(Interface::Menu::button->color, s.colors.menuForegroundClosed);
  EXPECT_EQ(EventSystem::selected(), play);
}

// The menu is used through the same reference after the scene changes, so its object has to
// outlive "Home". Only the bar depends on the scene; the other groups follow the open or closed
// state.
TEST_F(SettingsMenuTest, OutsideHomeTheBarHidesWhileTheRestFollowsTheMenu) {
  Settings& s = StartHome();
  Interface::Menu::button->gameObject().GetComponent<Button>()->Press();
  ASSERT_EQ(s.statusMenu, StatusMenu::OPENED);
  SceneManager::LoadSceneNow("Level Select");
  backend.StepFrame();
  EXPECT_FALSE(Interface::Menu::body->activeSelf());
  EXPECT_TRUE(Interface::Background::body->activeSelf());
  EXPECT_TRUE(Interface::FormLogin::body->activeSelf());
  Press(Key::Escape);  // the hidden bar's menu does not take the key
  EXPECT_EQ(s.statusMenu, StatusMenu::OPENED);
  SceneManager::LoadSceneNow("Home");
  backend.StepFrame();
  EXPECT_TRUE(Interface::Menu::body->activeSelf());
}

TEST_F(SettingsMenuTest, InABrowserTheMenuRemovesItself) {
  // Set before the load, because the menu has to find the browser platform when it starts.
  Application::SetPlatform(RuntimePlatform::WebGL);
  SceneManager::LoadSceneNow("Home");
  backend.StepFrames(2);
  EXPECT_FALSE(Settings::instance);
  EXPECT_EQ(World::Get().Find("Settings"), nullptr);
}

// The number is shown in Czech words and must be typed in digits. The test tries no answer, a
// wrong one and the right one, then Escape, then the link with the check switched off.
TEST_F(SettingsMenuTest, TheRegisterLinkOpensOnlyAfterTheAdultCheck) {
  Settings& s = StartHome();
  Interface::Menu::button->gameObject().GetComponent<Button>()->Press();
  RegisterCheck& check = *s.registerCheck;
  RegisterButton().Press();
  ASSERT_TRUE(check.IsOpen());
  EXPECT_FALSE(Interface::FormLogin::body->activeSelf());
  EXPECT_EQ(EventSystem::selected(), check.answerField.get());
  EXPECT_EQ(check.numberText->text, RegisterCheck::CzechNumber(check.expected()));

  // Taps on the confirm button, with nothing or anything but the digits typed, never open it.
  Button& confirm = ButtonOf(Interface::Child(&check.gameObject(), 5));
  for (int i = 0; i < 50; ++i) confirm.Press();
  // A wrong answer whatever number was drawn: 1234, or 4321 if 1234 happens to be the right one.
  const std::string wrong = std::to_string(check.expected() == 1234 ? 4321 : 1234);
  Type(wrong);
  Press(Key::Return);
  EXPECT_TRUE(urls->opened.empty());
  EXPECT_TRUE(check.IsOpen());
  EXPECT_EQ(check.feedbackText->text, RegisterCheck::kWrongAnswerText);
  // The field must be empty again, or the next digits would be added to the wrong ones.
  EXPECT_EQ(check.answerField->text(), "");

  // Asked for again and not kept from before, so the test also holds if a wrong answer brings a
  // new number.
  Type(std::to_string(check.expected()));
  Press(Key::Return);
  // Exactly one address after all the tries, so neither the fifty empty confirmations nor the
  // wrong answer opened it.
  EXPECT_EQ(urls->opened, std::vector<std::string>{kPortal});
  EXPECT_EQ(analytics->names.back(), "SettingsRegister");
  EXPECT_FALSE(check.IsOpen());
  EXPECT_TRUE(Interface::FormLogin::body->activeSelf());
  EXPECT_EQ(s.statusMenu, StatusMenu::OPENED);

  // Escape closes the check first, then the menu.
  RegisterButton().Press();
  Press(Key::Escape);
  EXPECT_FALSE(check.IsOpen());
  EXPECT_EQ(s.statusMenu, StatusMenu::OPENED);
  EXPECT_TRUE(Interface::FormLogin::body->activeSelf());

  // Switched off, the link opens at once.
  s.registerCheckEnabled = false;
  RegisterButton().Press();
  // One opening from the right answer and one from this press; the check closed with Escape in
  // between added none.
  EXPECT_EQ(urls->opened.size(), 2u);
  EXPECT_FALSE(check.IsOpen());
}

// The open menu at 16:9, on a wide phone and on a tall one: the bar, each
// form with its parts and the console lie on the screen and apart.
TEST_F(SettingsMenuTest, TheOpenMenuFitsApartOnEveryScreenShape) {
  Settings& s = StartHome();
  Interface::Menu::button->gameObject().GetComponent<Button>()->Press();
  // A rectangle that touches the edge of the screen still counts as inside.
  auto inside = [](const Rect& r) {
    Rect screen = Canvas::ScreenRect();
    return r.x >= screen.x && r.y >= screen.y && r.x + r.w <= screen.x + screen.w && r.y + r.h <= screen.y + screen.h;
  };
  // Two rectangles are apart when a gap on one axis separates them, and touching edges are enough:
  // one that spans x 0 to 100 is apart from one that starts at x 100.
  auto apart = [](const Rect& a, const Rect& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
  };
  auto rectOf = [](GameObject* o) { return o->GetComponent<RectTransform>()->ScreenRect(); };
  for (Vec2 size : {Vec2{1280, 720}, Vec2{2340, 1080}, Vec2{1080, 2340}}) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    Canvas::SetScreenSize(size);
    // Only the login form is open. The logout form and the adult check are measured while hidden,
    // so all three are covered without switching between them.
    for (GameObject* form : {Interface::FormLogin::body.get(), Interface::FormLogout::body.get(),
                             &s.registerCheck->gameObject()}) {
      SCOPED_TRACE(form->name);
      const Rect box = rectOf(form);
      EXPECT_TRUE(inside(box));
      EXPECT_TRUE(apart(box, rectOf(Interface::Menu::body.get())));
      EXPECT_TRUE(apart(box, rectOf(Interface::Console::body.get())));
      const std::vector<GameObject*>& parts = form->children();
      // Starting j at i + 1 compares each pair once and no part with itself; seven parts would
      // give 21 pairs.
      for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
          EXPECT_TRUE(apart(rectOf(parts[i]), rectOf(parts[j]))) << parts[i]->name << " / " << parts[j]->name;
    }
    EXPECT_TRUE(inside(rectOf(Interface::Menu::body.get())));
    EXPECT_TRUE(inside(rectOf(Interface::Console::body.get())));
  }
}

TEST_F(SettingsMenuTest, EscapeAndThePadsBCloseTheMenuFromEveryForm) {
  struct Case {
    const char* what;
    Key key;
    bool signedIn;
  };
  const Case cases[] = {
      {"Escape, login form", Key::Escape, false},
      {"pad B, login form (the nickname field editing)", Key::PadB, false},
      {"pad B, logout form", Key::PadB, true},
  };
  Settings& s = StartHome();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The login state is set by hand, as no server takes part. UpdateComponents then lets the menu
    // choose between the login and the logout form.
    network::RestAPI::UserLogged = c.signedIn;
    network::RestAPI::SetCredentials({c.signedIn ? "Kuba" : "", ""});
    s.UpdateComponents();
    // Emptied for each case, so the comparison below sees just this case's opening and closing.
    gPublished.clear();
    Interface::Menu::button->gameObject().GetComponent<Button>()->Press();
    ASSERT_EQ(s.statusMenu, StatusMenu::OPENED);
    // The nickname field is edited only when the login form is the one that opens, so the closing
    // key is tried both with and without an active text field.
    EXPECT_EQ(Interface::FormLogin::inputFieldUser->IsEditing(), !c.signedIn);
    Press(c.key);
    EXPECT_EQ(s.statusMenu, StatusMenu::CLOSED);
    EXPECT_EQ(gPublished, (std::vector<std::string>{"MENU_OPEN", "MENU_CLOSE"}));
    EXPECT_EQ(EventSystem::selected(), play);
  }
  // The adult check open in front of the login form: B goes back to the form first.
  network::RestAPI::UserLogged = false;
  // The last case left a signed-in player, and the register link is on the login form, so the menu
  // has to switch back first.
  s.UpdateComponents();
  Interface::Menu::button->gameObject().GetComponent<Button>()->Press();
  RegisterButton().Press();
  ASSERT_TRUE(s.registerCheck->IsOpen());
  Press(Key::PadB);
  EXPECT_FALSE(s.registerCheck->IsOpen());
  EXPECT_EQ(s.statusMenu, StatusMenu::OPENED);
  network::RestAPI::SetCredentials({});
}

// A long nickname is shortened with "…" where the bar's label and the
// logout form's label end; the name itself stays whole. Measured with the
// recording renderer (half the font size per character).
TEST_F(SettingsMenuTest, ALongNameEndsInAnEllipsisInTheBarAndTheLogoutForm) {
  const std::string longName = "Bara-a-jeji-hrozne-dlouha-prezdivka-z-portalu47";  // 47 characters
  // One byte per character, so a cut at any byte leaves whole characters and the prefix check
  // below can work on bytes.
  ASSERT_EQ(longName.size(), 47u);
  auto owned = std::make_unique<RecordingRenderer>();
  // The backend takes over the renderer; this reference stays good for as long as the backend
  // keeps it.
  RecordingRenderer& renderer = *owned;
  backend.SetRenderer(std::move(owned));
  Settings& s = StartHome();
  auto rectOf = [](GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect(); };
  // Finds a drawn text by the exact top left corner of its label. If none was drawn there, the
  // returned words make the checks fail with a readable message.
  auto drawnIn = [&](const Rect& box) {
    for (const RecordingRenderer::Call& c : renderer.calls)
      if (c.kind == RecordingRenderer::Kind::Text && c.rect.x == box.x && c.rect.y == box.y) return c.text;
    return std::string("(nothing)");
  };
  // Signed in, so that opening the menu shows the logout form with its name label.
  network::RestAPI::UserLogged = true;
  for (Vec2 screen : {Vec2{1280, 720}, Vec2{1080, 2340}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    Canvas::SetScreenSize(screen);
    // The short name comes second, so a label that was shortened before must show a full name
    // again.
    for (const std::string& name : {longName, std::string("Ema")}) {
      SCOPED_TRACE(name);
      network::RestAPI::SetCredentials({name, ""});
      s.UpdateComponents();
      for (bool open : {false, true}) {
        // The button toggles the menu, so it is pressed only when the state differs from the
        // wanted one. The long name starts closed and is then opened; the short name finds the
        // menu open and closes it first.
        if ((s.statusMenu == StatusMenu::OPENED) != open)
          Interface::Menu::button->gameObject().GetComponent<Button>()->Press();
        backend.StepFrame();
        Text& label = open ? *Interface::FormLogout::userTextField : *Interface::Menu::textFieldUser;
        // The label keeps the full name; only what is drawn gets shortened.
        EXPECT_EQ(label.text, name);
        const Rect box = rectOf(label.gameObject());
        const std::string drawn = drawnIn(box);
        // Converted to screen pixels, the unit of box.w. At a size of 40 a character is 20 wide,
        // so all 47 would need 940.
        const float size = label.fontSize * Canvas::ScaleFactor();
        EXPECT_LE(renderer.MeasureText(drawn, size, true).x, box.w) << drawn;
        if (name == longName) {
          // Must hold before the next lines, since size() - 3 is unsigned and would wrap round for
          // a shorter text.
          ASSERT_GT(drawn.size(), 3u);
          // The ellipsis is one character but three bytes in UTF-8, hence the 3 here and in the
          // next line.
          EXPECT_EQ(drawn.substr(drawn.size() - 3), "\u2026");
          // Searching backwards from position 0 can match only at the start, so this asks whether
          // the rest is a prefix of the name, as "Bara-a" would be.
          EXPECT_EQ(longName.rfind(drawn.substr(0, drawn.size() - 3), 0), 0u) << drawn;
          // The lower limit: in a label 300 wide the drawn text has to measure more than 240 and
          // at most 300.
          EXPECT_GT(renderer.MeasureText(drawn, size, true).x, box.w * 0.8f) << "cut far too short: " << drawn;
        } else {
          EXPECT_EQ(drawn, name);
        }
        if (!open) {  // the bar's label keeps clear of the avatar and the menu button
          const Rect avatar = rectOf(Interface::Menu::avatar->gameObject());
          const Rect button = rectOf(Interface::Menu::button->gameObject());
          EXPECT_GE(box.x, avatar.x + avatar.w);
          EXPECT_LE(box.x + box.w, button.x);
        }
      }
    }
  }
  EXPECT_EQ(network::RestAPI::Credentials().user, "Ema");
  network::RestAPI::UserLogged = false;
  network::RestAPI::SetCredentials({});
}

// The table covers the changing forms: one thousand is "tisíc" without a numeral, two to four take
// "tisíce", five and more "tisíc" again. Hundreds change as well, with "sto", "dvě stě" and "sedm
// set". So 4706 is "čtyři tisíce", "sedm set", "šest", and the empty tens add no word.
TEST_F(SettingsMenuTest, NumbersInCzechWords) {
  const std::pair<int, const char*> cases[] = {
      {0, "nula"},
      {12, "dvanáct"},
      {1000, "tisíc"},
      {1200, "tisíc dvě stě"},
      {2001, "dva tisíce jedna"},
      {3040, "tři tisíce čtyřicet"},
      {4706, "čtyři tisíce sedm set šest"},
      {5115, "pět tisíc sto patnáct"},
      {9999, "devět tisíc devět set devadesát devět"},
  };
  for (auto [n, words] : cases) EXPECT_EQ(RegisterCheck::CzechNumber(n), words) << n;
}

}  // namespace
}  // namespace hopsa::test
