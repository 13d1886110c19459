#include "scenes/HomeScene.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "game/shell/AppController.h"
#include "game/shell/ClearSaveButton.h"
#include "game/shell/HomeController.h"
#include "game/shell/MobileActivation.h"
#include "game/shell/SaveGame.h"
#include "game/shell/WebGLActivation.h"
#include "scenes/CalibrationScene.h"
#include "scenes/GameScenes.h"
#include "scenes/SettingsMenu.h"
#include "template/portal/Director.h"
#include "template/portal/PortalWiring.h"

namespace hopsa {
namespace {
constexpr Color kSky{0.55f, 0.78f, 0.98f, 1};
constexpr Color kInk{0.12f, 0.2f, 0.45f, 1};

// A short hint under the play control, shown only where it applies.
template <class Switch>
void Hint(GameObject& canvas, const char* name, const char* text) {
  GameObject& o = GameObject::Create(name, &canvas);
  o.AddComponent<RectTransform>([](RectTransform& r) { r.Centered({0, -113}, {600, 44}); });
  o.AddComponent<Text>([text](Text& t) {
    t.text = text;
    t.fontSize = 30;
    t.bold = true;
    t.color = kInk;
  });
  o.AddComponent<Switch>();
}
}  // namespace

void BuildHomeScene() {
  // The start-up order of the portal shell, guaranteed by this layout:
  // 1. the bootstrap's object with its service client, which hosts
  //    RestAPIEvent and the token channels;
  // 2. the settings menu, which registers on those channels at its creation
  //    and hosts SettingsEvent, on which the application controller (in
  //    MenuBase) and the director register at theirs;
  // 3. the bootstrap itself, whose creation starts the client and publishes
  //    INIT, heard by the menu.
  WirePortal({.beforeBootstrap = [] { scene_parts::SettingsMenu(); }});
  // The game's side of the portal shell, listening to the settings menu.
  GameObject::Create("Director").AddComponent<Director>();
  SaveGame::renewSession = scene_parts::RenewPortalSession;

  GameObject& canvas = scene_parts::MenuBase(kSky, "Images/Home/Background");

  // The play control sits inside the rainbow's arch.
  GameObject& play = GameObject::Create("Play", &canvas);
  play.AddComponent<RectTransform>([](RectTransform& r) { r.Centered({0, 25}, {220, 220}); });
  Button& playButton = play.AddComponent<Button>([](Button& b) {
    b.sprite = Resources::LoadSprite("Images/Home/PlayButton");
    if (!b.sprite) {  // still a big, obvious target without the picture
      b.color = Color{0.3f, 0.75f, 0.3f, 1};
      b.caption = "Hrát";
      b.captionColor = Color::White();
      b.captionSize = 48;
    }
  });
  playButton.onClick.AddListener([] { AppController::StartLevelSelect(); });

  // The adults' way to tune the timing and the controls: a picture of a
  // metronome with its name, left of the arch (after play in Tab order).
  Button& tune = scene_parts::MenuButton(canvas, "Calibration", {-470, 10}, {250, 100}, "Ladění",
                                         "Images/Calibration/Entry", 30);
  tune.tabOrder = 50;
  tune.onClick.AddListener([] { scene_parts::LoadMenu(CalibrationScreen::kScene); });

  Hint<WebGLActivation>(canvas, "KeyboardHint", "Enter = hrát");
  Hint<MobileActivation>(canvas, "TouchHint", "Ťukni a hraj!");

  // Developers can wipe the stored progress from the portal slot.
  if (Application::isDevelopmentBuild()) {
    GameObject& clear = GameObject::Create("ClearSave", &canvas);
    clear.AddComponent<RectTransform>([](RectTransform& r) {
      r.anchorMin = r.anchorMax = {1, 0};
      r.pivot = {1, 0};
      r.anchoredPosition = {-16, 16};
      r.sizeDelta = {220, 56};
    });
    Button& b = clear.AddComponent<Button>([](Button& b) {
      b.sprite = Resources::LoadSprite("Images/UI/Button");
      b.caption = "Smazat uložení";
      b.captionSize = 22;
      b.tabOrder = 100;  // the last stop of Tab
    });
    Ref<ClearSaveButton> action = &clear.AddComponent<ClearSaveButton>();
    b.onClick.AddListener([action] {
      if (action) action->Click();
    });
  }

  GameObject& controller = GameObject::Create("HomeController");
  controller.AddComponent<HomeController>([&playButton](HomeController& h) { h.button = &playButton; });
}

}  // namespace hopsa
