#pragma once
// Shared start of the level benchmarks: a level record that never ends, and a
// fresh world on the headless backend with that record as the current level.
#include <memory>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/level/Machine.h"
#include "game/shell/AppState.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "scenes/LevelScene.h"
#include "PointerPlayer.h"

namespace hopsa::bench {

// A level that never ends, so every measured frame is a playing frame. Its
// patterns stay as sparse as a level's first ones (density near 0); Freestyle
// never ends anyway, so a Freestyle record gets the table's six-pattern
// density cycle (0 to 5/6).
inline LevelSO EndlessLevel(HeroName hero, LevelDifficulty difficulty) {
  LevelSO l;
  l.heroName = hero;
  l.difficulty = difficulty;
  l.patternLimit = difficulty == LevelDifficulty::Freestyle ? 6 : 1 << 30;
  l.timeScale = 1;
  l.beatsPerPattern = 4;
  l.toleranceScale = 1;
  return l;
}

// The patterns of an endless level become as dense as a level's last one (a
// note on every tick): the generator's density is the share of the level's
// patterns already played, so the count is moved to just before the end,
// which still lies a hundred thousand patterns ahead.
inline void MakePatternsDense(Machine& m) { m.patternCounter = m.patternLimit - 100000; }

// A sound device that plays nothing and keeps nothing, as cheap as the
// desktop mixer's play (which allocates nothing): the headless recorder keeps
// a record of every voice, which is the test instrument's cost, not the game's.
class SilentAudioDevice : public IAudioDevice {
 public:
  int Play(const AudioClip&, float, bool) override { return next_++; }
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  void SetMasterVolume(float) override {}

 private:
  int next_ = 1;
};

// The headless backend with that device: the engine takes the backend's
// device at the start of every frame.
class BenchBackend : public HeadlessBackend {
 public:
  IAudioDevice* Audio() override { return &silent_; }

 private:
  SilentAudioDevice silent_;
};

// A fresh world (default services, quiet log, fixed random seed) with
// `backend` attached at 60 frames per second and `level` as the current level
// record. With `picture`, frames are drawn into it and the screen takes its size.
inline void StartLevelRun(HeadlessBackend& backend, const LevelSO& level,
                          std::unique_ptr<OffscreenRenderer> picture = nullptr) {
  World::Reset();
  Services::ResetToDefaults();
  Log::SetConsole(false);
  Random::InitState(1);
  if (picture) {
    const Vec2 size{static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    backend.SetRenderer(std::move(picture));
    Canvas::SetScreenSize(size);
  }
  backend.Attach();
  backend.SetFps(60);
  // Room for every sound of a long run: the list that the benchmarks read
  // grows outside the measured frames.
  backend.plays().reserve(1u << 20);
  AppState::levelSO = level;
}

// The real level scene with the perfect pointer player.
inline void BuildLevelSceneWithPlayer() {
  LevelScene::Build();
  GameObject::Create("Player").AddComponent<PointerPlayer>();
}

}  // namespace hopsa::bench
