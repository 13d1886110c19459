#pragma once
// A perfect player for the benchmarks: it hands each required note of a player
// tact to the input step through the pointer path in the frame of its play
// time, so the benchmark's own input allocates nothing.
#include "engine/Component.h"
#include "engine/Time.h"
#include "game/level/Level.h"
#include "game/level/Machine.h"
#include "game/level/UserInput.h"

namespace hopsa::bench {

class PointerPlayer : public Component {
 public:
  void Update() override {
    Machine* m = Machine::Instance.get();
    UserInput* input = UserInput::Instance.get();
    if (!m || !input || Level::Instance->phase != LevelPhase::Groove) return;
    const int length = m->PatternLength();
    for (size_t i = 0; i < m->noteList.size(); ++i) {
      const NoteConfig& n = *m->noteList[i];
      const int tact = m->tactCounter - 2 + static_cast<int>(i) / length;
      if (tact % 2 == 0 || n.InputType == UserInputType::None || n.PlayTime <= last_ || n.PlayTime > Time::time) continue;
      last_ = n.PlayTime;
      if (n.InputType == UserInputType::High)
        input->HighPointerDown();
      else
        input->LowPointerDown();
    }
  }

 private:
  double last_ = -1;
};

}  // namespace hopsa::bench
