/*
 * Builds the screen where the player picks a key and a gamepad button for each of the two notes
 * and sets the toggles and volumes. BuildControlsScene creates the controls, gives them a
 * landscape and a portrait place, and hands ControlsScreen references to the ones it changes
 * later. A rebinding runs from BeginCapture through Update to Assign or a cancel, and leaves
 * through EndCapture. PlayerOptions is the shared state: edits go through a copy that is then
 * applied, and the binding captions are read back from it.
 */
#include "scenes/ControlsScene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIElement.h"
#include "game/options/PlayerOptions.h"
#include "scenes/CalibrationScene.h"
#include "scenes/GameScenes.h"
#include "template/presentation/PortraitPlacement.h"

namespace hopsa {
namespace {
constexpr Color kSky{0.62f, 0.84f, 0.98f, 1};
constexpr Color kInk{0.12f, 0.2f, 0.45f, 1};
// VolumeRow rounds to tenths, so a finer step would be lost: 0.5 + 0.04 rounds back to 0.5.
constexpr float kVolumeStep = 0.1f;

// Edits a copy of the current options and applies it whole, so fields the edit leaves alone keep
// their values.
void Change(const std::function<void(PlayerOptions&)>& edit) {
  PlayerOptions options = PlayerOptions::Current();
  edit(options);
  PlayerOptions::Apply(options);
}

// Portrait: the screen is one column (design pixels, centred, y up), each
// control 180 high: 48 CSS px and more on a phone 360 CSS px wide or wider,
// where the column shrinks at most to 0.96 of its size.
constexpr float kPortraitColumn = 2380;
constexpr float kPortraitRow = 180;
// 12 more than the row height, which is the gap between neighbouring rows.
constexpr float kPortraitStep = 192;
// Seven rows run down from here, centred at 60, -132 and so on to -1092, so they cover 150 to
// -1182. The options panel covers 162 to -1198; another row needs a taller panel.
constexpr float kPortraitTogglesY = 60;  // the first toggle; the volume rows follow the four toggles

// Ties a toggle to one bool of PlayerOptions through a member pointer, so the same code serves
// each option.
Toggle& OptionToggle(GameObject& parent, const char* name, Vec2 pos, float portraitY, const char* label,
                     bool PlayerOptions::*field) {
  GameObject& o = GameObject::Create(name, &parent);
  o.AddComponent<RectTransform>([pos](RectTransform& r) { r.Centered(pos, {500, 58}); });
  Toggle& t = o.AddComponent<Toggle>([label](Toggle& t) {
    t.label = label;
    t.fontSize = 28;
    t.labelColor = kInk;
  });
  PortraitPlacement::ScaledCentered(o, {-40, portraitY}, {1120, kPortraitRow}, 1.9f);
  // Shows the stored value without reporting it as a change by the player.
  t.SetIsOnWithoutNotify(PlayerOptions::Current().*field);
  // The member pointer is captured by value because the listener runs long after this function has
  // returned.
  t.onValueChanged.AddListener([field](bool on) { Change([&](PlayerOptions& o) { o.*field = on; }); });
  return t;
}

// The caption of a menu button: its caption child beside the icon, else its own.
void SetCaption(Button& b, const std::string& text) {
  // "Caption" is the child name MenuButton uses when it has an icon; the two must stay the same.
  if (GameObject* caption = b.gameObject().FindChild("Caption"))
    if (Text* t = caption->GetComponent<Text>()) {
      t->text = text;
      return;
    }
  // MenuButton makes no caption child when the icon is absent or fails to load, so the text then
  // belongs to the button itself.
  b.caption = text;
}

// Rounds instead of truncating, so a float just under a whole percent is not shown one too low.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + " %"; }

// A volume row: its name, big - and + buttons and the value between them.
void VolumeRow(GameObject& parent, const char* name, float y, float portraitY, const char* label,
               float PlayerOptions::*field) {
  Text& title = scene_parts::Label(parent, name, {180, y}, {200, 50}, label, 28, kInk);
  title.alignment = TextAlign::Left;
  PortraitPlacement::ScaledCentered(title.gameObject(), {-360, portraitY}, {440, 110});
  Text& value = scene_parts::Label(parent, "Value", {440, y}, {120, 50}, Percent(PlayerOptions::Current().*field), 28,
                                   Color::Black());
  PortraitPlacement::ScaledCentered(value.gameObject(), {280, portraitY}, {260, 110});
  // The click listeners keep a Ref, so a label that is gone is skipped.
  Ref<Text> shown = &value;
  auto step = [field, shown](float by) {
    Change([&](PlayerOptions& o) {
      // Rounding to tenths stops float errors from adding up over many presses, and the clamp
      // holds the ends: 0.72 + 0.1 becomes 0.8, and 1.0 + 0.1 stays 1.0.
      o.*field = std::clamp(std::round((o.*field + by) * 10) / 10, 0.0f, 1.0f);
      // Reads the edited copy, so the label shows the value after rounding and clamping.
      if (Text* t = shown.get()) t->text = Percent(o.*field);
    });
  };
  Button& quieter = scene_parts::MenuButton(parent, "Quieter", {335, y}, {90, 66}, "−", nullptr, 40);
  quieter.onClick.AddListener([step] { step(-kVolumeStep); });
  PortraitPlacement::ScaledCentered(quieter.gameObject(), {40, portraitY}, {200, kPortraitRow});
  Button& louder = scene_parts::MenuButton(parent, "Louder", {545, y}, {90, 66}, "+", nullptr, 40);
  louder.onClick.AddListener([step] { step(kVolumeStep); });
  PortraitPlacement::ScaledCentered(louder.gameObject(), {520, portraitY}, {200, kPortraitRow});
}
}  // namespace

std::string KeyLabel(Key key) {
  switch (key) {
    case Key::Left: return "šipka vlevo";
    case Key::Right: return "šipka vpravo";
    case Key::Up: return "šipka nahoru";
    case Key::Down: return "šipka dolů";
    case Key::Space: return "mezerník";
    case Key::Return: return "Enter";
    case Key::Escape: return "Esc";
    case Key::PadA: return "A";
    case Key::PadB: return "B";
    case Key::PadX: return "X";
    case Key::PadY: return "Y";
    case Key::PadLeftShoulder: return "LB";
    case Key::PadRightShoulder: return "RB";
    case Key::PadUp: return "kříž nahoru";
    case Key::PadDown: return "kříž dolů";
    case Key::PadLeft: return "kříž vlevo";
    case Key::PadRight: return "kříž vpravo";
    case Key::PadStart: return "Start";
    case Key::PadBack: return "Back";
    default: return KeyName(key);
  }
}

// Takes the options as an argument so the scene builder can caption the buttons too. High on Left
// and PadX gives "šipka vlevo · ovladač X". Any input other than High is treated as Low.
std::string ControlsScreen::BindingCaption(const PlayerOptions& o, Which input) {
  const bool high = input == Which::High;
  return KeyLabel(high ? o.highKey : o.lowKey) + " · ovladač " + KeyLabel(high ? o.highButton : o.lowButton);
}

void ControlsScreen::Start() {
  ShowBindings();
  if (Button* b = highButton.get()) b->Select();
}

// Keyboard navigation is a global switch; leaving the scene during a capture would otherwise keep
// it off in the next one.
void ControlsScreen::OnDestroy() {
  if (capturing_ != Which::None) EventSystem::SetKeyboardNavigation(true);
}

void ControlsScreen::BeginCapture(Which input) {
  if (input == Which::None) return;
  capturing_ = input;
  // The press that started the capture (Return, the pad's A) is not the answer.
  captureFrame_ = Time::frameCount;
  // While waiting, the arrows and Return must count as answers, not move the selection or press a
  // button.
  EventSystem::SetKeyboardNavigation(false);
  // Hidden while it waits, so Escape cancels here and does not go home.
  if (GameObject* home = homeButton.get()) home->SetActive(false);
  if (Text* t = message.get())
    t->text = input == Which::High ? "Stiskni klávesu nebo tlačítko pro vysoký tón" : "Stiskni klávesu nebo tlačítko pro nízký tón";
  if (Button* b = (input == Which::High ? highButton : lowButton).get()) {
    b->Select();
    SetCaption(*b, "Stiskni…");
  }
}

// The common way out of a capture, whether assigned, refused, cancelled or reset. It leaves the
// message alone, so callers can set theirs before or after it.
void ControlsScreen::EndCapture() {
  capturing_ = Which::None;
  EventSystem::SetKeyboardNavigation(true);
  ShowBindings();
  // A capture ended in frame 100 brings the button back in frame 101, when the key that ended it
  // no longer counts as just pressed. This also covers PadB, which the home button listens for.
  homeBackFrame_ = Time::frameCount + 1;
}

void ControlsScreen::Update() {
  // The home button returns a frame after the capture, past its key.
  if (homeBackFrame_ >= 0 && Time::frameCount >= homeBackFrame_) {
    // -1 means that no return is pending.
    homeBackFrame_ = -1;
    if (GameObject* home = homeButton.get()) home->SetActive(true);
  }
  if (capturing_ == Which::None || Time::frameCount == captureFrame_) return;
  // A press on the screen or Escape changes nothing.
  bool pointer = hopsa::Input::GetMouseButtonDown(0);
  // Only touches that begin in this frame count, so a finger already resting on the screen does
  // not cancel.
  for (int i = 0; i < hopsa::Input::touchCount(); ++i)
    pointer = pointer || hopsa::Input::GetTouch(i).phase == TouchPhase::Began;
  // Tested before the key scan below, so Escape can never be bound to a note.
  if (pointer || hopsa::Input::GetKeyDown(Key::Escape)) {
    if (Text* t = message.get()) t->text = "Beze změny.";
    EndCapture();
    return;
  }
  // If several keys go down in one frame, the one with the lowest enum value wins.
  for (int i = 0; i < static_cast<int>(Key::Count); ++i)
    if (hopsa::Input::GetKeyDown(static_cast<Key>(i))) {
      Assign(static_cast<Key>(i));
      return;
    }
}

// Expects a capture in progress; it reads which input is meant before EndCapture clears it.
void ControlsScreen::Assign(Key key) {
  const bool high = capturing_ == Which::High;
  PlayerOptions options = PlayerOptions::Current();
  const bool pad = IsPadKey(key);
  // A reference into the local copy: the kind of key pressed picks the gamepad or the keyboard
  // binding, and the other one stays.
  Key& mine = pad ? (high ? options.highButton : options.lowButton) : (high ? options.highKey : options.lowKey);
  const Key other = pad ? (high ? options.lowButton : options.highButton) : (high ? options.lowKey : options.highKey);
  // With Right on the low note, pressing Right for the high one ends here and nothing is stored.
  // Pressing the input's own present key passes and stores the same binding again.
  if (key == other) {
    if (Text* t = message.get())
      t->text = KeyLabel(key) + " už hraje " + (high ? "nízký" : "vysoký") + " tón. Vyber jinou.";
    Log::Info(std::string("Controls: ") + KeyName(key) + " refused for " + (high ? "high" : "low") +
              ": it plays the other note");
    EndCapture();
    return;
  }
  mine = key;
  PlayerOptions::Apply(options);
  Log::Info(std::string("Controls: ") + (high ? "high" : "low") + " is now " + KeyName(key));
  if (Text* t = message.get()) t->text = (high ? "Vysoký tón: " : "Nízký tón: ") + KeyLabel(key);
  EndCapture();
}

// Takes the defaults from a fresh PlayerOptions and copies just the four bindings, so toggles and
// volumes survive a reset.
void ControlsScreen::ResetControls() {
  const PlayerOptions defaults;
  Change([&](PlayerOptions& o) {
    o.highKey = defaults.highKey;
    o.lowKey = defaults.lowKey;
    o.highButton = defaults.highButton;
    o.lowButton = defaults.lowButton;
  });
  // Brings back navigation and the home button if a key was still awaited.
  if (capturing_ != Which::None) EndCapture();
  ShowBindings();
  if (Text* t = message.get()) t->text = "Zase šipky: vlevo vysoký, vpravo nízký.";
}

void ControlsScreen::ShowBindings() {
  const PlayerOptions& o = PlayerOptions::Current();
  if (Button* b = highButton.get()) SetCaption(*b, BindingCaption(o, Which::High));
  if (Button* b = lowButton.get()) SetCaption(*b, BindingCaption(o, Which::Low));
}

void BuildControlsScene() {
  GameObject& canvas = scene_parts::MenuBase(kSky, "Images/Level/BackgroundFar");
  GameObject& screenObject = GameObject::Create("ControlsScreen");
  ControlsScreen& screen = screenObject.AddComponent<ControlsScreen>();
  // The listeners below capture this Ref and test it, so a click does nothing once the component
  // is gone.
  Ref<ControlsScreen> self = &screen;
  using Which = ControlsScreen::Which;

  canvas.AddComponent<PortraitColumn>([](PortraitColumn& c) { c.height = kPortraitColumn; });
  auto portrait = [](GameObject& o, Vec2 pos, Vec2 size) { PortraitPlacement::ScaledCentered(o, pos, size); };
  portrait(scene_parts::Label(canvas, "Title", {0, 300}, {900, 64}, "Ovládání a možnosti", 46, kInk).gameObject(),
           {0, 1000}, {1200, 96});

  // Left (in portrait: above): the two inputs.
  portrait(scene_parts::MenuPanel(canvas, "InputsPanel", {-310, -45}, {600, 540}), {0, 545}, {1260, 760});
  portrait(scene_parts::Label(canvas, "InputsTitle", {-310, 188}, {560, 44}, "Čím hrát (stiskni a pak klávesu)", 28, kInk)
               .gameObject(),
           {0, 890}, {1200, 80});
  const PlayerOptions& o = PlayerOptions::Current();
  Button& high = scene_parts::MenuButton(canvas, "HighBinding", {-310, 105}, {560, 110},
                                         ControlsScreen::BindingCaption(o, Which::High), "Images/Notes/HighPlayer", 26);
  PortraitPlacement::ScaledCentered(high.gameObject(), {0, 755}, {1200, 190}, 2.2f);
  high.onClick.AddListener([self] {
    if (self) self->BeginCapture(Which::High);
  });
  Button& low = scene_parts::MenuButton(canvas, "LowBinding", {-310, -15}, {560, 110},
                                        ControlsScreen::BindingCaption(o, Which::Low), "Images/Notes/LowPlayer", 26);
  PortraitPlacement::ScaledCentered(low.gameObject(), {0, 555}, {1200, 190}, 2.2f);
  low.onClick.AddListener([self] {
    if (self) self->BeginCapture(Which::Low);
  });
  // ControlsScreen reaches its controls only through these references and skips any that are
  // empty.
  screen.highButton = &high;
  screen.lowButton = &low;
  screen.message = &scene_parts::Label(canvas, "Message", {-310, -105}, {580, 44}, "", 24, Color::Black());
  portrait(screen.message->gameObject(), {0, 420}, {1200, 60});
  Button& reset = scene_parts::MenuButton(canvas, "ResetControls", {-445, -225}, {260, 96}, "Zpět na šipky", nullptr, 26);
  portrait(reset.gameObject(), {-300, 285}, {560, kPortraitRow + 10});
  reset.onClick.AddListener([self] {
    if (self) self->ResetControls();
  });

  // Right (in portrait: below): seeing, motion, timing and the volumes.
  portrait(scene_parts::MenuPanel(canvas, "OptionsPanel", {330, -45}, {560, 540}), {0, -518}, {1260, 1360});
  OptionToggle(canvas, "LargerNotes", {330, 185}, kPortraitTogglesY, "Větší noty", &PlayerOptions::largerNotes);
  OptionToggle(canvas, "HighContrast", {330, 122}, kPortraitTogglesY - kPortraitStep, "Vysoký kontrast", &PlayerOptions::highContrast);
  OptionToggle(canvas, "ReducedMotion", {330, 59}, kPortraitTogglesY - 2 * kPortraitStep, "Méně pohybu", &PlayerOptions::reducedMotion);
  OptionToggle(canvas, "JudgeByTimestamp", {330, -4}, kPortraitTogglesY - 3 * kPortraitStep, "Hodnotit podle času stisku", &PlayerOptions::judgeByTimestamp);
  // The volume rows continue the toggles' portrait steps, from the fifth row on; in landscape they
  // have their own spacing of 72.
  VolumeRow(canvas, "Music", -92, kPortraitTogglesY - 4 * kPortraitStep, "Hudba", &PlayerOptions::musicVolume);
  VolumeRow(canvas, "Voice", -164, kPortraitTogglesY - 5 * kPortraitStep, "Hlas", &PlayerOptions::voiceVolume);
  VolumeRow(canvas, "Effects", -236, kPortraitTogglesY - 6 * kPortraitStep, "Zvuky", &PlayerOptions::effectsVolume);

  // Sits beside the reset button in both layouts, in the inputs panel. In portrait the two are 560
  // wide and centred at -300 and 300, which leaves a gap of 40.
  Button& calibration = scene_parts::MenuButton(canvas, "Calibration", {-175, -225}, {260, 96}, "Ladění",
                                                "Images/Calibration/Entry", 28);
  portrait(calibration.gameObject(), {300, 285}, {560, kPortraitRow + 10});
  calibration.onClick.AddListener([] { scene_parts::LoadMenu(CalibrationScreen::kScene); });
  calibration.tabOrder = 50;
  Button& home = scene_parts::HomeButton(canvas);
  home.tabOrder = 60;
  // Keeps the whole object, not just the Button, so hiding it also stops its gamepad back handler
  // during a capture.
  screen.homeButton = &home.gameObject();
}

}  // namespace hopsa
