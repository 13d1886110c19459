#pragma once
#include <cstdint>

#include "game/shell/SerializableDictionary.h"

namespace hopsa {

// Best freestyle score per hero.
class SerDictNameInt : public SerializableDictionary<HeroName, int32_t> {
 public:
  SerDictNameInt() = default;
};

}  // namespace hopsa
