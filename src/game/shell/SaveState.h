#pragma once
#include <cstdint>
#include <string>

#include "game/shell/SerDictNameInt.h"
#include "game/shell/SerDictNameSerDictDifficultyBool.h"

namespace hopsa {

// The player's progress as it is stored: the best freestyle score over all
// heroes, the best per hero, and per hero and difficulty whether the level was
// completed. Its JSON text is compact, members in this order and named
// exactly so:
//   {"TotalHighScore":0,"HighScore":{"keys":[...],"values":[...]},"LevelCompleted":{...}}
struct SaveState {
  int32_t TotalHighScore = 0;
  SerDictNameInt HighScore;
  SerDictNameSerDictDifficultyBool LevelCompleted;

  SaveState() = default;
  SaveState(int32_t totalHighScore, SerDictNameInt highScore, SerDictNameSerDictDifficultyBool levelCompleted)
      : TotalHighScore(totalHighScore), HighScore(std::move(highScore)), LevelCompleted(std::move(levelCompleted)) {}

  std::string ToJson() const;
  // Reads a progress by member name; an absent member keeps its empty value.
  // Throws std::runtime_error for text that is not such a progress (including
  // the key and value list-length error) and std::invalid_argument for a
  // duplicate key.
  static SaveState FromJson(const std::string& json);

  bool operator==(const SaveState&) const = default;
};

}  // namespace hopsa
