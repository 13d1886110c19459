#include "scenes/GameScenes.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/level/sim/AutoPlayer.h"
#include "game/shell/AppController.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/StartHomeButton.h"
#include "platform/headless/HeadlessBackend.h"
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

GameObject& MenuBase(Color sky, const char* backgroundSprite) {
  Camera(sky);
  AudioPlayer();
  AppController();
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
  // Right of the three hearts and left of the judgement panel.
  scene_parts::HomeButton(canvas, {290, -12}, 88);
}

}  // namespace

std::vector<SceneEntry> GameScenes() {
  return {{"Intro", BuildIntroScene},
          {AppController::kHome, BuildHomeScene},
          {AppController::kLevelSelect, BuildLevelSelectScene},
          {AppController::kLevel, BuildLevel}};
}

// ---- scripted input ----

std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view text, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "the input script is not JSON";
    return std::nullopt;
  }
  if (!j.is_array()) {
    error = "the input script must be a JSON list of {\"time\":..., \"key\" or \"click\":...}";
    return std::nullopt;
  }
  std::vector<ScriptedInput> out;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    const std::string where = "input " + std::to_string(i) + ": ";
    if (!e.is_object()) {
      error = where + "must be an object";
      return std::nullopt;
    }
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "time" && it.key() != "key" && it.key() != "click") {
        error = where + "unknown field '" + it.key() + "' (allowed: time, key, click)";
        return std::nullopt;
      }
    ScriptedInput in;
    auto time = e.find("time");
    if (time == e.end() || !time->is_number() || !std::isfinite(time->get<double>()) || time->get<double>() < 0) {
      error = where + "time must be a number of seconds, 0 or more";
      return std::nullopt;
    }
    in.time = time->get<double>();
    auto key = e.find("key");
    auto click = e.find("click");
    if ((key == e.end()) == (click == e.end())) {
      error = where + "needs exactly one of key and click";
      return std::nullopt;
    }
    if (key != e.end()) {
      std::optional<Key> k = key->is_string() ? KeyFromName(key->get<std::string>()) : std::nullopt;
      if (!k) {
        error = where + "unknown key " + key->dump();
        return std::nullopt;
      }
      in.key = k;
    } else {
      bool ok = click->is_array() && click->size() == 2 && (*click)[0].is_number() && (*click)[1].is_number();
      if (ok) {
        double x = (*click)[0].get<double>(), y = (*click)[1].get<double>();
        ok = std::isfinite(x) && std::isfinite(y);
        in.click = Vec2{static_cast<float>(x), static_cast<float>(y)};
      }
      if (!ok) {
        error = where + "click must be [x, y] in window pixels";
        return std::nullopt;
      }
    }
    out.push_back(in);
  }
  return out;
}

void ScheduleInputs(HeadlessBackend& backend, const std::vector<ScriptedInput>& inputs) {
  for (const auto& in : inputs) {
    if (in.key)
      backend.KeyPress(in.time, *in.key);
    else if (in.click)
      backend.Click(in.time, *in.click);
  }
}

// ---- options of the game's command line ----

std::optional<RuntimePlatform> ParseEmulatedPlatform(std::string_view name) {
  if (name == "android") return RuntimePlatform::Android;
  if (name == "ios") return RuntimePlatform::IPhone;
  return std::nullopt;
}

bool ApplyGameOptions(const GameOptions& options, std::string& error) {
  if (options.emulate) {
    Application::SetPlatform(*options.emulate);
    Input::SetMouseAsTouch(true);
  }
  if (options.inputsFile) {
    auto* backend = dynamic_cast<HeadlessBackend*>(World::Get().backend());
    if (!backend) {
      error = "--inputs needs --headless";
      return false;
    }
    std::ifstream file(*options.inputsFile, std::ios::binary);
    std::stringstream text;
    if (!file || !(text << file.rdbuf())) {
      error = "cannot read the input script " + *options.inputsFile;
      return false;
    }
    std::string why;
    auto inputs = ParseInputScript(text.str(), why);
    if (!inputs) {
      error = *options.inputsFile + ": " + why;
      return false;
    }
    ScheduleInputs(*backend, *inputs);
  }
  if (options.autoplay) {
    auto* backend = dynamic_cast<HeadlessBackend*>(World::Get().backend());
    if (!backend) {
      error = "--autoplay needs --headless";
      return false;
    }
    // Kept for the whole run; it plays whenever a level is in its groove.
    GameObject& o = GameObject::Create("AutoPlayer");
    o.AddComponent<AutoPlayer>([backend](AutoPlayer& p) { p.backend = backend; });
    DontDestroyOnLoad(o);
  }
  return true;
}

}  // namespace hopsa
