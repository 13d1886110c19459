#pragma once
#include "game/level/MachineValues.h"

namespace hopsa {

// The level scene laid out in code, in named steps (LevelScene.cpp): the
// sound output and the shell as host, camera and safe frame, the level,
// background, lanes and notes, the hero, the tutorial hints, the counters'
// canvas, the input areas, lives, score, countdown, the listen alert, the
// judgement panel, the celebration, the machine and the input source, and a
// development build's tuning panel. Build runs the steps in the one order
// the level start needs (it says why), as their Starts run in creation order.
class LevelScene {
 public:
  static void Build();
  static void Build(const MachineValues& values);
};

}  // namespace hopsa
