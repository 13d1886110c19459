#pragma once
#include <optional>

#include "game/level/LevelSO.h"

namespace hopsa {

// The player's progress and the level chosen to play. For now it holds only the
// chosen level record: the level-select screen stores it, the level scene reads it.
class AppState {
 public:
  static inline std::optional<LevelSO> levelSO;
};

}  // namespace hopsa
