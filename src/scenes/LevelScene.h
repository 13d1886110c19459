#pragma once
#include "game/level/MachineValues.h"

namespace hopsa {

// The level scene laid out in code: camera, background, lanes and notes, the
// hero, the counters, the input areas, the machine and the input source. The
// objects are created in the order the level start needs (level, hero,
// counters, then the machine) so their Starts run in that order.
class LevelScene {
 public:
  static void Build();
  static void Build(const MachineValues& values);
};

}  // namespace hopsa
