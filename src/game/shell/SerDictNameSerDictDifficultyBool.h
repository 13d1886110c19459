#pragma once
#include "game/shell/SerDictDifficultyBool.h"
#include "game/shell/SerializableDictionary.h"

namespace hopsa {

// Per hero, per difficulty: level completed at least once.
class SerDictNameSerDictDifficultyBool : public SerializableDictionary<HeroName, SerDictDifficultyBool> {
 public:
  SerDictNameSerDictDifficultyBool() = default;
};

}  // namespace hopsa
