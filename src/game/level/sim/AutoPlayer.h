#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/Component.h"
#include "game/common/GameTypes.h"

namespace hopsa {

class InputScript;

// An automatic player for headless runs: presses the key of every note the
// player must play, so that it goes down in the first frame at or after the
// note's play time. With `missEvery` N > 0 it leaves every Nth such note alone.
// With a scatter (`SetScatter`) each press falls at the note's play time plus
// a normal error of that standard deviation, drawn from a random stream of
// its own, so the game's generator (and with it the patterns) is untouched.
class AutoPlayer : public Component {
  HOPSA_TYPE(AutoPlayer, Component)
 public:
  InputScript* script = nullptr;  // where the key presses are scripted (the run's input script)
  int missEvery = 0;

  // sigma in seconds (0: presses on time); seed of the player's own stream.
  void SetScatter(double sigma, uint64_t seed);

  int requiredNotes() const { return required_; }
  int missedNotes() const { return missed_; }

  void Update() override;

 private:
  struct Press {
    double time;
    UserInputType type;
  };
  double Error();

  double lastHandled_ = -1e300;  // play time of the last note pressed or left alone
  int required_ = 0;
  int missed_ = 0;
  double sigma_ = 0;
  std::mt19937_64 random_;
  std::vector<Press> pending_;  // drawn, not yet due, in play-time order
};

}  // namespace hopsa
