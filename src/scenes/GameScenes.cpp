#include "scenes/GameScenes.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/shell/AppController.h"
#include "template/presentation/Transition.h"
#include "game/sound/AudioPlayer.h"
#include "game/shell/StartHomeButton.h"
#include "scenes/HomeScene.h"
#include "scenes/IntroScene.h"
#include "scenes/LevelScene.h"
#include "scenes/LevelSelectScene.h"

namespace hopsa {

// ---- scene parts ----

namespace scene_parts {

void Camera(Color background) {
  GameObject& cam = GameObject::Create("Main Camera");
  cam.AddComponent<hopsa::Camera>([background](hopsa::Camera& c) { c.backgroundColor = background; });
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
  GameObject& canvas = Canvas("TransitionCanvas", 200);
  GameObject& overlay = GameObject::Create("TransitionOverlay", &canvas);
  overlay.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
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
  });
  return canvas;
}

Button& HomeButton(GameObject& canvas, Vec2 offset, float size) {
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
  return button;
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
  scene_parts::HomeButton(safeArea, {290, -12}, 88);
  scene_parts::TransitionOverlay();
}

}  // namespace

std::vector<SceneEntry> GameScenes() {
  return {{"Intro", BuildIntroScene},
          {AppController::kHome, BuildHomeScene},
          {AppController::kLevelSelect, BuildLevelSelectScene},
          {AppController::kLevel, BuildLevel}};
}

}  // namespace hopsa
