#pragma once
// A headless run of the game's own scenes on a manual clock at 60 frames per
// second, with a record of every scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "game/shell/AppState.h"
#include "platform/headless/HeadlessBackend.h"
#include "app/common/GameOptions.h"
#include "scenes/GameScenes.h"

namespace hopsa::test {

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    Input::SetMouseAsTouch(false);
    Random::InitState(1);
    AppState::levelSO.reset();
    backend.Attach();
    backend.SetFps(60);
    SceneManager::SetBuildList(GameScenes());
    SceneManager::AddSceneLoaded([this](const std::string& name, int) { loaded.push_back(name); });
  }
  void TearDown() override {
    World::Reset();
    Input::SetMouseAsTouch(false);
    backend.Detach();
  }

  // Loads a scene and runs its first frame (Starts, first Update).
  void Enter(const std::string& scene) {
    SceneManager::LoadSceneNow(scene);
    backend.StepFrame();
  }
  // A key pressed now: down in the next frame, up in the one after.
  void Press(Key k) {
    backend.KeyPress(Time::timeAsDouble, k);
    backend.StepFrames(3);
  }
  void ClickAt(Vec2 screenPoint) {
    backend.Click(Time::timeAsDouble, screenPoint);
    backend.StepFrames(3);
  }
  // Runs frames until `scene` is the active scene and has run its first
  // frame, so its controls have the focus (false after `seconds`).
  bool RunUntilScene(const std::string& scene, double seconds) {
    const double end = Time::timeAsDouble + seconds;
    while (SceneManager::ActiveSceneName() != scene || SceneManager::HasPendingLoad()) {
      if (Time::timeAsDouble > end) return false;
      backend.StepFrame();
    }
    backend.StepFrame();
    return true;
  }
  // An object by name, active or not.
  static GameObject* Named(const std::string& name) {
    for (auto& o : World::Get().objects())
      if (o->name == name && !o->IsDestroyed()) return o.get();
    return nullptr;
  }
  static Vec2 CentreOf(const UIElement& e) { return e.rect().ScreenRect().Center(); }

  HeadlessBackend backend;
  LogCapture log;
  std::vector<std::string> loaded;
};

}  // namespace hopsa::test
