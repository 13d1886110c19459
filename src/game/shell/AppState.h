#pragma once
#include <cstdint>
#include <optional>

#include "game/level/LevelHost.h"
#include "game/level/LevelSO.h"
#include "game/common/GameTypes.h"
#include "game/shell/SaveState.h"
#include "game/shell/SerDictNameInt.h"
#include "game/shell/SerDictNameSerDictDifficultyBool.h"

namespace hopsa {

// The player's progress, held in memory for the whole run: which levels each
// hero has completed, the best freestyle score per hero and over all heroes,
// and the level chosen on the level-select screen for the level scene. Every
// completion and every new best score is handed to the save game.
class AppState {
 public:
  // The level chosen to play; set by the level-select cards, read by the level
  // scene. It is the level host's record, which the level reads.
  static inline std::optional<LevelSO>& levelSO = LevelHost::levelSO;
  static inline int32_t totalHighScore = 0;
  static inline SerDictNameInt highScore;
  static inline SerDictNameSerDictDifficultyBool levelCompleted;
  // Members of a loaded progress that this version does not know; written
  // back with every save.
  static inline nlohmann::ordered_json keptMembers = nlohmann::ordered_json::object();
  // The level whose first completion happened in the last run (it opened the
  // next ones); cleared when a level starts. Level Select puts its focus on
  // what it opened.
  static inline std::optional<std::pair<HeroName, LevelDifficulty>> lastFirstCompletion;

  // True on Android and iOS.
  static bool IsMobile();

  // Nothing done: every hero at score 0, every difficulty not completed, keys
  // in ascending order. `levelSO` is left alone.
  static void Init();
  // `hero` completed `difficulty` (not freestyle): announces it (with the
  // unlock speech the first time), marks it and saves.
  static void LevelCompleted(HeroName hero, LevelDifficulty difficulty);
  // A game of `hero` ended with `score`: records new best scores and saves if
  // any changed.
  static void FreestyleGameOver(HeroName hero, int32_t score);
  static void Save();
  // A loaded progress replaces the current one.
  static void SetState(SaveState saveState);
  // The progress in memory as it is stored.
  static SaveState Current();

  // Readers for the menus and the level scene. An entry missing from a loaded
  // progress reads as not completed and score 0.
  static bool IsCompleted(HeroName hero, LevelDifficulty difficulty);
  static int32_t HighScoreOf(HeroName hero);
};

}  // namespace hopsa
