#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/level/LevelSO.h"
#include "game/common/GameTypes.h"

namespace hopsa {

// The level scene's controller: takes the chosen level record, sets up the
// difficulty's screen and ends the level, completed or over, returning to the
// level-select screen one second later.
class Level : public Component {
 public:
  using Difficulty = LevelDifficulty;
  using Phase = LevelPhase;
  static inline Ref<Level> Instance;

  LevelSO testedLevelSO;  // authored: used when the scene starts without a chosen level
  Difficulty difficulty = Difficulty::Easy;
  Phase phase = Phase::Silence;  // written only by the machine

  bool IsFreestyle() const { return difficulty == Difficulty::Freestyle; }
  bool IsNightmare() const { return difficulty == Difficulty::Nightmare; }
  // The Tumbo + Easy level, which plays the help speech before its first count-in.
  bool IsFirst() const;

  void GameOver();
  void Completed();
  Routine Exit();

  void Awake() override;
  void Start() override;
};

}  // namespace hopsa
