#pragma once
#include "game/shell/SerializableDictionary.h"

namespace hopsa {

// Per difficulty: level completed at least once.
class SerDictDifficultyBool : public SerializableDictionary<LevelDifficulty, bool> {
 public:
  SerDictDifficultyBool() = default;
};

}  // namespace hopsa
