#pragma once
// Shared set-up for the rhythm tests: the real level scene on the headless
// backend's manual clock (64 frames per second, so every frame time is exact
// in binary), with the trace collected as parsed JSON lines.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "game/level/Hero.h"
#include "game/level/Level.h"
#include "game/level/Lives.h"
#include "game/level/Machine.h"
#include "game/level/UserInput.h"
#include "game/level/sim/AutoPlayer.h"
#include "game/shell/AppState.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/LevelScene.h"

namespace hopsa::test {

using nlohmann::json;

inline LevelSO MakeLevel(HeroName hero, LevelDifficulty difficulty, int patternLimit = 3, float timeScale = 1,
                         float toleranceScale = 1, int beatsPerPattern = 4) {
  LevelSO l;
  l.heroName = hero;
  l.difficulty = difficulty;
  l.patternLimit = patternLimit;
  l.timeScale = timeScale;
  l.beatsPerPattern = beatsPerPattern;
  l.toleranceScale = toleranceScale;
  return l;
}

// A level that is not the first one (no help speech): Kirra at the difficulty.
inline LevelSO KirraLevel(LevelDifficulty d = LevelDifficulty::Hard, int patternLimit = 3, float timeScale = 1,
                          float toleranceScale = 1) {
  return MakeLevel(HeroName::Kirra, d, patternLimit, timeScale, toleranceScale);
}

class LevelFixture : public ::testing::Test {
 public:
  static constexpr double kFps = 64;
  // A fresh backend per run, so no scripted input of an earlier run is left.
  std::unique_ptr<HeadlessBackend> backend;
  std::vector<json> trace;

  void SetUp() override {
    World::Reset();
    Services::ResetToDefaults();
    Log::SetConsole(false);
    trace.clear();
    backend = std::make_unique<HeadlessBackend>();
    backend->Attach();
    backend->SetFps(kFps);
    Random::InitState(1);
    AppState::levelSO.reset();
    AppState::Init();  // no progress: nothing completed, best scores 0
    Trace::SetSink([this](const std::string& line) { trace.push_back(json::parse(line)); });
  }
  void TearDown() override {
    Trace::SetSink(nullptr);
    World::Reset();
    backend.reset();
    AppState::levelSO.reset();
  }
  // A new run inside one test (for a table of cases).
  void Restart() {
    TearDown();
    SetUp();
  }

  // Loads the level scene with the clock at `startTime` (the level's start
  // step); with the usual 0.5 s delay the machine starts at startTime + 0.5.
  void StartLevel(const LevelSO& level, const MachineValues& values = {}, double startTime = 9.5) {
    SceneManager::SetBuildList({{"Intro", [] {}},
                                {"Home", [] {}},
                                {"Level Select", [] {}},
                                {"Level", [values] { LevelScene::Build(values); }}});
    AppState::levelSO = level;
    World::Get().SetClock(startTime);
    SceneManager::LoadSceneNow("Level");
  }

  void AddAutoPlayer(int missEvery = 0) {
    GameObject& o = GameObject::Create("AutoPlayer");
    o.AddComponent<AutoPlayer>([&](AutoPlayer& a) {
      a.script = backend.get();
      a.missEvery = missEvery;
    });
  }

  Machine& machine() { return *Machine::Instance; }
  Level& level() { return *Level::Instance; }

  void RunUntil(double t) { backend->RunUntil(t); }
  void Press(double t, UserInputType type) { backend->KeyPress(t, type == UserInputType::High ? Key::Left : Key::Right); }

  // Events of one kind, in order.
  std::vector<json> Events(std::string_view name) const {
    std::vector<json> out;
    for (const auto& e : trace)
      if (e["event"] == name) out.push_back(e);
    return out;
  }
  // Judgement messages, in order.
  std::vector<std::string> Judgements() const {
    std::vector<std::string> out;
    for (const auto& e : Events("judgement")) out.push_back(e["message"]);
    return out;
  }
  int LivesLeft() const { return Lives::Instance ? Lives::Instance->counter : -1; }
};

}  // namespace hopsa::test
