/*
 * Builds the settings menu as a tree of game objects laid out in code, and renews the portal
 * session for the save game. Small helpers make a placed node and put a text, button or input
 * field on it; the form builders combine them into the bar, the two account forms, the console and
 * the register check. The order of creation matters, because the menu finds its parts by child
 * position. The Settings component goes on the root last, when its children and the register check
 * it points to exist. Wired buttons look that component up only when pressed.
 */
#include "scenes/SettingsMenu.h"

#include <functional>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "engine/Services.h"
#include "template/network/RestAPI.h"
#include "template/portal/Zubrak.h"
#include "template/portal/settings/RegisterCheck.h"
#include "template/portal/settings/Settings.h"

namespace hopsa::scene_parts {
namespace {
using settings::RegisterCheck;
using settings::Settings;

constexpr Color kInk{0.12f, 0.2f, 0.45f, 1};
constexpr Color kConsoleInk{0.55f, 0.0f, 0.12f, 1};
constexpr Color kWarningInk{0.75f, 0.0f, 0.25f, 1};
constexpr int kSortingOrder = 100;  // above every scene's own canvas

// Tab order of the menu's controls: after the scene's play control (0).
constexpr int kTabMenuButton = 10;
// Within the login form the numbers grow from top to bottom: name 11, password 12, login 13,
// register 14.
constexpr int kTabUser = 11, kTabPassword = 12, kTabLogin = 13, kTabRegister = 14, kTabLogout = 15;
constexpr int kTabAnswer = 16, kTabConfirm = 17, kTabBack = 18;

// The new object becomes the parent's last child, so the order of calls fixes the child positions.
// The layout is borrowed for this call alone, which is why callers may capture locals by reference
// in it.
GameObject& Node(const char* name, GameObject& parent, const std::function<void(RectTransform&)>& layout) {
  GameObject& o = GameObject::Create(name, &parent);
  o.AddComponent<RectTransform>([&](RectTransform& r) { layout(r); });
  return o;
}
GameObject& At(const char* name, GameObject& parent, Vec2 pos, Vec2 size) {
  return Node(name, parent, [&](RectTransform& r) { r.Centered(pos, size); });
}

// Puts the text on the given object itself, not on a child. The component is returned so that a
// caller can set more on it, such as the ellipsis, or keep it for the register check.
Text& Label(GameObject& o, const char* text, float size, Color color, bool bold = true,
            TextAlign align = TextAlign::Center) {
  return o.AddComponent<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    t.alignment = align;
  });
}

// The picture sits on the form object itself, so it takes no child position and the form's title
// stays child 0.
void Panel(GameObject& o) {
  o.AddComponent<Image>([](Image& i) { i.sprite = Resources::LoadSprite("Images/Settings/Form"); });
}

// Calls `action` on the menu singleton.
void Wire(Button& b, void (Settings::*action)()) {
  // The singleton is looked up at press time, so buttons can be wired before the Settings
  // component is added. A press while there is no instance does nothing.
  b.onClick.AddListener([action] {
    if (Settings* s = Settings::instance.get()) (s->*action)();
  });
}

// Sets no caption: callers add a "Label" child to the button, which leaves the form's own child
// positions unchanged.
Button& WideButton(GameObject& parent, const char* name, Vec2 pos, Vec2 size, int tab) {
  GameObject& o = At(name, parent, pos, size);
  return o.AddComponent<Button>([tab](Button& b) {
    b.sprite = Resources::LoadSprite("Images/Settings/LoginButton");
    if (!b.sprite) b.color = Color{0.32f, 0.2f, 0.62f, 1};
    b.tabOrder = tab;
  });
}

Button& LinkButton(GameObject& parent, const char* name, const char* caption, Vec2 pos, Vec2 size, int tab) {
  GameObject& o = At(name, parent, pos, size);
  return o.AddComponent<Button>([&](Button& b) {
    b.sprite = Resources::LoadSprite("Images/Settings/LinkButton");
    // Without the picture no background is drawn, and the button shows as its caption alone.
    b.drawBackground = b.sprite != nullptr;
    b.caption = caption;
    b.captionSize = 24;
    b.captionColor = kInk;
    b.tabOrder = tab;
  });
}

InputField& Field(GameObject& parent, const char* name, const char* placeholder, Vec2 pos, int tab, bool password) {
  GameObject& o = At(name, parent, pos, {440, 62});
  return o.AddComponent<InputField>([&](InputField& f) {
    f.placeholder = placeholder;
    f.contentType = password ? InputField::ContentType::Password : InputField::ContentType::Standard;
    f.characterLimit = 64;
    f.fontSize = 30;
    f.tabOrder = tab;
  });
}

void Background(GameObject& root) {
  GameObject& o = Node("Background", root, [](RectTransform& r) { r.Stretch(); });
  // A plain area (no picture); it also keeps presses off the scene beneath.
  o.AddComponent<Image>();
}

void MenuBar(GameObject& root) {
  GameObject& bar = Node("Menu", root, [](RectTransform& r) {
    r.anchorMin = r.anchorMax = {1, 1};
    r.pivot = {1, 1};
    r.anchoredPosition = {-16, -12};
    r.sizeDelta = {440, 100};
  });
  bar.AddComponent<Image>([](Image& i) {
    i.sprite = Resources::LoadSprite("Images/Settings/MenuBar");
    if (!i.sprite) i.color = Color{0.1f, 0.15f, 0.35f, 0.35f};
    // The bar's picture takes no presses; the menu button in it does.
    i.raycastTarget = false;
  });
  // 0: the menu button (its picture and colour are the menu's to set).
  GameObject& button = Node("MenuButton", bar, [](RectTransform& r) {
    r.anchorMin = r.anchorMax = {1, 0.5f};
    r.pivot = {1, 0.5f};
    r.anchoredPosition = {-10, 0};
    r.sizeDelta = {84, 84};
  });
  button.AddComponent<Image>([](Image& i) { i.preserveAspect = true; });
  Wire(button.AddComponent<Button>([](Button& b) {
    b.drawBackground = false;
    b.tabOrder = kTabMenuButton;
  }),
       &Settings::ButtonMenuHandler_Inspector);
  // 1: the avatar.
  GameObject& avatar = Node("Avatar", bar, [](RectTransform& r) {
    r.anchorMin = r.anchorMax = {0, 0.5f};
    r.pivot = {0, 0.5f};
    r.anchoredPosition = {10, 0};
    r.sizeDelta = {84, 84};
  });
  avatar.AddComponent<Image>([](Image& i) {
    i.preserveAspect = true;
    i.raycastTarget = false;
  });
  // 2: the logged-in user's name, between the two.
  GameObject& user = Node("User", bar, [](RectTransform& r) {
    r.Stretch();
    r.anchoredPosition = {-2, 0};
    r.sizeDelta = {-204, 0};
  });
  Label(user, "", 28, Color::White()).ellipsis = true;  // a long name ends in "…" before the button
}

void FormLogin(GameObject& root) {
  GameObject& form = At("FormLogin", root, {0, 6}, {560, 470});
  Panel(form);
  Label(At("Title", form, {0, 200}, {500, 56}), "Přihlášení", 38, kInk);
  // The label is as wide as the field below it (440) and has the same centre, so its left-aligned
  // text starts at the field's left edge.
  Label(At("UserLabel", form, {0, 155}, {440, 34}), "Přezdívka", 24, kInk, true, TextAlign::Left);
  Label(At("PasswordLabel", form, {0, 41}, {440, 34}), "Heslo", 24, kInk, true, TextAlign::Left);
  Field(form, "User", "Tvoje přezdívka", {0, 96}, kTabUser, false);                  // 3
  Field(form, "Password", "Tvoje heslo", {0, -18}, kTabPassword, true);            // 4
  Button& login = WideButton(form, "LoginButton", {0, -104}, {320, 78}, kTabLogin);  // 5
  Wire(login, &Settings::ButtonLoginHandler_Inspector);
  GameObject& loginLabel = Node("Label", login.gameObject(), [](RectTransform& r) { r.Stretch(); });
  Label(loginLabel, "Přihlásit se", 32, Color::White());
  Wire(LinkButton(form, "RegisterButton", "Nemáš účet? Registrace", {0, -182}, {360, 52}, kTabRegister),
       &Settings::ButtonRegisterHandler_Inspector);
}

void FormLogout(GameObject& root) {
  GameObject& form = At("FormLogout", root, {0, 40}, {560, 330});
  Panel(form);
  Label(At("Title", form, {0, 112}, {500, 56}), "Jsi přihlášený hráč", 36, kInk);
  Label(At("UserLabel", form, {0, 58}, {440, 34}), "Přezdívka", 24, kInk, false);
  Label(At("User", form, {0, 10}, {500, 60}), "", 40, Color::Black()).ellipsis = true;  // 2
  Wire(WideButton(form, "LogoutButton", {0, -88}, {320, 78}, kTabLogout), &Settings::ButtonLogoutHandler_Inspector);
  // The button is reached as the form's last child, so nothing may be added to the form between
  // the line above and this one, or the label would land on the wrong object.
  Label(Node("Label", *form.children().back(), [](RectTransform& r) { r.Stretch(); }), "Odhlásit se", 32,
        Color::White());
}

void Console(GameObject& root) {
  GameObject& console = At("Console", root, {0, -292}, {960, 80});
  Label(console, "", 26, kConsoleInk);
}

RegisterCheck& Check(GameObject& root) {
  GameObject& panel = At("RegisterCheck", root, {0, 10}, {640, 460});
  Panel(panel);
  Label(At("Title", panel, {0, 180}, {560, 52}), "Jen pro dospělé", 36, kInk);
  Label(At("Prompt", panel, {0, 128}, {580, 40}), "Odkaz vede mimo hru. Napiš číslicemi:", 24, kInk, false);
  Text& number = Label(At("Number", panel, {0, 70}, {600, 56}), "", 32, Color::Black());
  // Built here and not with Field, which would fix the size at 440 by 62, the font at 30 and the
  // limit at 64 characters.
  InputField& answer = [&]() -> InputField& {
    GameObject& o = At("Answer", panel, {0, 0}, {240, 66});
    return o.AddComponent<InputField>([](InputField& f) {
      f.placeholder = "0000";
      f.fontSize = 36;
      f.tabOrder = kTabAnswer;
    });
  }();
  Text& feedback = Label(At("Feedback", panel, {0, -58}, {580, 36}), "", 24, kWarningInk);
  Button& confirm = WideButton(panel, "Confirm", {-130, -150}, {250, 74}, kTabConfirm);
  Label(Node("Label", confirm.gameObject(), [](RectTransform& r) { r.Stretch(); }), "Pokračovat", 30,
        Color::White());
  Button& back = LinkButton(panel, "Back", "Zpět", {140, -150}, {200, 60}, kTabBack);
  // Added after the texts and the field, since it takes pointers to them.
  RegisterCheck& check = panel.AddComponent<RegisterCheck>([&](RegisterCheck& c) {
    c.numberText = &number;
    c.answerField = &answer;
    c.feedbackText = &feedback;
  });
  // The listeners hold a copy of this reference and test it on each press, so a press after the
  // check is gone does nothing.
  Ref<RegisterCheck> ref = &check;
  confirm.onClick.AddListener([ref] {
    if (ref) ref->Confirm();
  });
  back.onClick.AddListener([ref] {
    if (ref) ref->Cancel();
  });
  // The panel starts hidden, with its component and listeners already in place.
  panel.SetActive(false);
  return check;
}
}  // namespace

GameObject& SettingsMenu() {
  GameObject& root = GameObject::Create("Settings");
  root.AddComponent<hopsa::Canvas>([](hopsa::Canvas& c) { c.sortingOrder = kSortingOrder; });
  root.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
  // Each builder adds exactly one direct child to the root. A second one in any of them would
  // shift the position of every part after it.
  Background(root);  // 0
  MenuBar(root);     // 1
  FormLogin(root);   // 2
  FormLogout(root);  // 3
  Console(root);     // 4
  RegisterCheck& check = Check(root);  // 5
  root.AddComponent<Settings>([&check](Settings& s) {
    s.sprites.menuOpen = Resources::LoadSprite("Images/Settings/MenuOpen");
    s.sprites.menuClose = Resources::LoadSprite("Images/Settings/MenuClose");
    s.sprites.avatarSigned = Resources::LoadSprite("Images/Settings/AvatarSigned");
    s.sprites.avatarUnsigned = Resources::LoadSprite("Images/Settings/AvatarUnsigned");
    s.registerCheck = &check;
  });
  return root;
}

bool RenewPortalSession() {
  if (Settings* menu = Settings::instance.get()) return menu->RenewSession();
  if (Application::platform() == RuntimePlatform::WebGL) {
    const std::string token = Zubrak::GetToken();
    // An empty token is not stored, so the one RestAPI already holds stays in use.
    if (!token.empty()) network::RestAPI::SetToken(token);
  }
  // False is returned whether or not a token was stored, and also on platforms other than WebGL,
  // where nothing is tried without a menu.
  return false;
}

}  // namespace hopsa::scene_parts
