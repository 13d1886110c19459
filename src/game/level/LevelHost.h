#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "game/level/LevelSO.h"
#include "game/common/GameTypes.h"

namespace hopsa {

// The level scene's one way to the game around it. The level reads the level
// chosen to play and the hero's best score here, and announces here how its
// run ended, with the hero and difficulty it ran. The shell installs the
// handlers (AppController::HostLevel) and keeps the progress. With nothing
// installed (a level run on its own) a best score reads 0, the outcome goes
// nowhere and the level scene stays after its end.
struct LevelHost {
  // The level chosen to play. The shell calls it AppState::levelSO (the
  // level-select cards write it); the level reads it when its scene is created
  // and started, and puts its authored test level here when it is empty.
  static inline std::optional<LevelSO> levelSO;

  // The best Freestyle score of `hero`, shown as "top: N".
  static inline std::function<int32_t(HeroName hero)> highScoreOf;
  // A level other than Freestyle was completed: record it, announce it, save.
  static inline std::function<void(HeroName hero, LevelDifficulty difficulty)> levelCompleted;
  // The last life was lost, in any difficulty, with the run's score (0 outside
  // Freestyle): offer the score as best score.
  static inline std::function<void(HeroName hero, LevelDifficulty difficulty, int32_t score)> freestyleGameOver;
  // One second after either end: back to the hero cards.
  static inline std::function<void()> startLevelSelect;

  // The hero and difficulty of the running level, which every outcome
  // carries. A scene without its hero or its level has none to report: logs
  // "<caller>: no level is running" and gives nothing.
  struct Run {
    HeroName hero;
    LevelDifficulty difficulty;
  };
  static std::optional<Run> Running(const char* caller);

  // Uninstalls every handler; the chosen level stays.
  static void Clear();
};

}  // namespace hopsa
