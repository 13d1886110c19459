#include "scenes/GameScenes.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/shell/AppController.h"
#include "template/presentation/PortraitPlacement.h"
#include "template/presentation/Transition.h"
#include "game/sound/AudioPlayer.h"
#include "game/shell/StartHomeButton.h"
#include "scenes/CalibrationScene.h"
#include "scenes/ControlsScene.h"
#include "scenes/HomeScene.h"
#include "scenes/IntroScene.h"
#include "scenes/LevelScene.h"
#include "scenes/LevelSelectScene.h"

namespace hopsa {

// ---- scene parts ----

namespace {
// The gamepad's B presses a menu's way back (Escape has its own handler).
class PadBackPresses : public Component {
 public:
  Ref<Button> button;
  void Update() override {
    // The check for PadB narrows the back press to the gamepad, so Escape does not press the
    // button a second time through here.
    if (Button* b = button.get(); b && EventSystem::BackPressed() && Input::GetKeyDown(Key::PadB)) b->Press();
  }
};
}  // namespace

namespace scene_parts {

GameObject& Camera(Color background) {
  GameObject& cam = GameObject::Create("Main Camera");
  cam.AddComponent<hopsa::Camera>([background](hopsa::Camera& c) { c.backgroundColor = background; });
  return cam;
}

GameObject& Canvas(const char* name, int sortingOrder) {
  GameObject& canvas = GameObject::Create(name);
  canvas.AddComponent<hopsa::Canvas>([sortingOrder](hopsa::Canvas& c) { c.sortingOrder = sortingOrder; });
  canvas.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
  return canvas;
}

void AppController() {
  GameObject& o = GameObject::Create("AppController");
  o.AddComponent<hopsa::AppController>();
}

void AudioPlayer() {
  // Read before Spawn, because afterwards Instance may be set and the first call could no longer
  // be told from later ones.
  const bool first = !hopsa::AudioPlayer::Instance;
  hopsa::AudioPlayer::Spawn();
  // The first sound output (in the first home scene, right after the intro)
  // starts the menu music itself; later the moves between scenes keep it going.
  if (!first) return;
  if (hopsa::AudioPlayer* audio = hopsa::AudioPlayer::Instance.get())
    if (AudioSource* music = audio->musicAudioSource.get()) music->playOnAwake = true;
}

// The full-screen fade of the portal template: a black overlay above every
// canvas, clear until a fade is asked for (Transition::Fade).
void TransitionOverlay() {
  // Order 200 keeps the fade above the level's HomeCanvas at 100 and the menu canvas.
  GameObject& canvas = Canvas("TransitionCanvas", 200);
  GameObject& overlay = GameObject::Create("TransitionOverlay", &canvas);
  overlay.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
  // The overlay covers the whole screen even while clear, so it must not catch presses meant for
  // the buttons beneath.
  overlay.AddComponent<Image>([](Image& i) { i.raycastTarget = false; });
  canvas.AddComponent<Transition>();
}

GameObject& MenuBase(Color sky, const char* backgroundSprite) {
  Camera(sky);
  AudioPlayer();
  AppController();
  TransitionOverlay();
  GameObject& canvas = Canvas("Canvas");
  GameObject& background = GameObject::Create("Background", &canvas);
  background.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
  background.AddComponent<Image>([backgroundSprite](Image& i) {
    i.sprite = Resources::LoadSprite(backgroundSprite);
    i.raycastTarget = false;
    i.cover = true;  // never stretched: on other shapes its edges are cut off
  });
  return canvas;
}

Button& HomeButton(GameObject& canvas, Vec2 offset, float size, bool padBack) {
  GameObject& o = GameObject::Create("HomeButton", &canvas);
  o.AddComponent<RectTransform>([offset, size](RectTransform& r) {
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 1};
    r.anchoredPosition = offset;
    r.sizeDelta = {size, size};
  });
  Button& button = o.AddComponent<Button>([](Button& b) {
    b.sprite = Resources::LoadSprite("Images/UI/Home");
    if (!b.sprite) {
      b.color = Color{0.3f, 0.55f, 0.95f, 1};
      b.caption = "⌂";
      b.captionColor = Color::White();
    }
  });
  Ref<StartHomeButton> action = &o.AddComponent<StartHomeButton>();
  button.onClick.AddListener([action] {
    if (action) action->Click();
  });
  if (padBack) {
    o.AddComponent<PadBackPresses>([&button](PadBackPresses& p) { p.button = &button; });
    PortraitPlacement::Placement portrait{{0, 1}, {0, 1}, {0, 1}, offset, {180, 180}};
    PortraitPlacement::Scaled(o, portrait);
  }
  return button;
}

GameObject& MenuPanel(GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
  GameObject& o = GameObject::Create(name, &parent);
  o.AddComponent<RectTransform>([pos, size](RectTransform& r) { r.Centered(pos, size); });
  o.AddComponent<Image>([](Image& i) {
    i.sprite = Resources::LoadSprite("Images/UI/Panel");
    i.raycastTarget = false;
    if (!i.sprite) i.color = Color{1, 1, 1, 0.85f};
  });
  return o;
}

Text& Label(GameObject& parent, const char* name, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
            Color color) {
  GameObject& o = GameObject::Create(name, &parent);
  o.AddComponent<RectTransform>([pos, size](RectTransform& r) { r.Centered(pos, size); });
  // The setup captures the arguments by reference, which relies on AddComponent running it before
  // it returns.
  return o.AddComponent<Text>([&](Text& t) {
    t.text = text;
    t.fontSize = fontSize;
    t.bold = true;
    t.color = color;
  });
}

Button& MenuButton(GameObject& parent, const char* name, Vec2 pos, Vec2 size, const std::string& caption,
                   const char* iconSprite, float captionSize) {
  GameObject& o = GameObject::Create(name, &parent);
  o.AddComponent<RectTransform>([pos, size](RectTransform& r) { r.Centered(pos, size); });
  // Loaded first because it decides where the caption goes. If the icon is not given or does not
  // load, the button draws the caption itself and no children are made.
  const Sprite* icon = iconSprite ? Resources::LoadSprite(iconSprite) : nullptr;
  Button& button = o.AddComponent<Button>([&](Button& b) {
    b.sprite = Resources::LoadSprite("Images/UI/Button");
    if (!b.sprite) b.color = Color{1, 0.8f, 0.2f, 1};
    if (!icon) {
      b.caption = caption;
      b.captionSize = captionSize;
    }
  });
  if (icon) {
    // The icon fills the button's height at its left, the caption the rest.
    const float side = size.y - 20;
    GameObject& picture = GameObject::Create("Icon", &o);
    picture.AddComponent<RectTransform>([&](RectTransform& r) {
      r.anchorMin = r.anchorMax = r.pivot = {0, 0.5f};
      r.anchoredPosition = {14, 0};
      r.sizeDelta = {side, side};
    });
    picture.AddComponent<Image>([icon](Image& i) {
      i.sprite = icon;
      i.preserveAspect = true;
      i.raycastTarget = false;
    });
    GameObject& text = GameObject::Create("Caption", &o);
    text.AddComponent<RectTransform>([&](RectTransform& r) {
      r.anchorMin = {0, 0};
      r.anchorMax = {1, 1};
      // The caption is stretched over the button, then narrowed and shifted past the icon. For a
      // 560 by 110 button side is 90 and the icon spans 14 to 104; the caption is 560 - 114 = 446
      // wide and moved right by 52, so with a centred pivot it spans 109 to 555.
      r.anchoredPosition = {(side + 14) / 2, 0};
      r.sizeDelta = {-(side + 24), 0};
    });
    text.AddComponent<Text>([&](Text& t) {
      t.text = caption;
      t.fontSize = captionSize;
      t.bold = true;
      t.color = Color::Black();
    });
  }
  return button;
}

void LoadMenu(const char* scene) {
  // Done before the load, so no tween goes on driving objects of the scene being left.
  Tweens::KillAll(false);
  SceneManager::LoadScene(scene);
}

}  // namespace scene_parts

namespace {

void BuildLevel() {
  LevelScene::Build();
  scene_parts::AppController();
  // Above the level's own canvases, so the way home is always on top.
  GameObject& canvas = scene_parts::Canvas("HomeCanvas", 100);
  // Right of the three hearts and left of the judgement panel, in the level's
  // safe area (the 1280x720 design rectangle centred on the screen).
  GameObject& safeArea = GameObject::Create("SafeArea", &canvas);
  safeArea.AddComponent<RectTransform>([](RectTransform& r) { r.Centered({0, 0}, {1280, 720}); });
  // 92 design pixels: 50 CSS px on a phone on its side (390 CSS px high).
  Button& home = scene_parts::HomeButton(safeArea, {290, -12}, 92, /*padBack=*/false);
  // Upright, the level's picture is a band across the middle: the way home
  // goes to the screen's top-left corner, above the tap halves, as large as
  // a fingertip.
  safeArea.AddComponent<PortraitPlacement>().Set({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  PortraitPlacement::Scaled(home.gameObject(), {{0, 1}, {0, 1}, {0, 1}, {20, -16}, {180, 180}});
  scene_parts::TransitionOverlay();
}

}  // namespace

// The scene constants are shared with the code that loads them, so a name cannot drift from its
// entry. The level is listed with the local BuildLevel, not LevelScene::Build, or it would lack
// the home button and the fade.
std::vector<SceneEntry> GameScenes() {
  return {{"Intro", BuildIntroScene},
          {AppController::kHome, BuildHomeScene},
          {AppController::kLevelSelect, BuildLevelSelectScene},
          {AppController::kLevel, BuildLevel},
          {CalibrationScreen::kScene, BuildCalibrationScene},
          {ControlsScreen::kScene, BuildControlsScene}};
}

}  // namespace hopsa
