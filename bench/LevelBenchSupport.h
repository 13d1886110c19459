#pragma once
// Shared start of the level benchmarks: a level record that never ends, and a
// fresh world on the headless backend with that record as the current level.
#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/AppState.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "scenes/LevelScene.h"
#include "PointerPlayer.h"

namespace hopsa::bench {

// A level that never ends, so every measured frame is a playing frame.
inline LevelSO EndlessLevel(HeroName hero, LevelDifficulty difficulty) {
  LevelSO l;
  l.heroName = hero;
  l.difficulty = difficulty;
  l.patternLimit = 1 << 30;
  l.timeScale = 1;
  l.beatsPerPattern = 4;
  l.toleranceScale = 1;
  return l;
}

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
  AppState::levelSO = level;
}

// The real level scene with the perfect pointer player.
inline void BuildLevelSceneWithPlayer() {
  LevelScene::Build();
  GameObject::Create("Player").AddComponent<PointerPlayer>();
}

}  // namespace hopsa::bench
