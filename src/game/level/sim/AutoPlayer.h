#pragma once
#include "engine/Component.h"

namespace hopsa {

class InputScript;

// A perfect player for headless runs: presses the key of every note the
// player must play, so that it goes down in the first frame at or after the
// note's play time. With `missEvery` N > 0 it leaves every Nth such note alone.
class AutoPlayer : public Component {
 public:
  InputScript* script = nullptr;  // where the key presses are scripted (the run's input script)
  int missEvery = 0;

  int requiredNotes() const { return required_; }
  int missedNotes() const { return missed_; }

  void Update() override;

 private:
  double lastHandled_ = -1e300;  // play time of the last note pressed or left alone
  int required_ = 0;
  int missed_ = 0;
};

}  // namespace hopsa
