#include "game/level/sim/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Time.h"
#include "game/level/Level.h"
#include "game/level/Machine.h"

namespace hopsa {

void AutoPlayer::SetScatter(double sigma, uint64_t seed) {
  sigma_ = sigma;
  // Mixed so that the player's stream is not the game's stream with the same seed.
  random_.seed(seed ^ 0x9e3779b97f4a7c15ULL);
  pending_.reserve(64);
}

// A standard normal draw times sigma (Box-Muller on the 64-bit engine, so the
// same seed gives the same presses with every standard library).
double AutoPlayer::Error() {
  constexpr double kTwoPi = 6.283185307179586;
  const double u1 = (static_cast<double>(random_() >> 11) + 1.0) * 0x1.0p-53;  // (0, 1]
  const double u2 = static_cast<double>(random_() >> 11) * 0x1.0p-53;          // [0, 1)
  return sigma_ * std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
}

void AutoPlayer::Update() {
  Machine* m = Machine::Instance.get();
  Level* level = Level::Instance.get();
  if (!m || !script || !level || level->phase != LevelPhase::Groove) {
    pending_.clear();  // a lost life drops the scheduled notes, and their presses with them
    return;
  }
  const int length = m->PatternLength();
  if (length <= 0) return;
  // Press only what falls due by the next frame: a lost life drops the
  // scheduled notes, and a press queued further ahead would land in the restart.
  const double now = Time::timeAsDouble;
  const double horizon = now + script->FrameStep();
  // With a scatter a press can fall before its note's play time: look ahead
  // far enough (six standard deviations) to draw it in time.
  const double lookAhead = sigma_ > 0 ? horizon + 6 * sigma_ : horizon;
  for (size_t i = 0; i < m->noteList.size(); ++i) {
    const NoteConfig& n = *m->noteList[i];
    // noteList holds tact tactCounter-2 and then tact tactCounter-1; odd tacts are the player's.
    const int tact = m->tactCounter - 2 + static_cast<int>(i) / length;
    if (tact % 2 == 0 || n.InputType == UserInputType::None) continue;
    if (n.PlayTime <= lastHandled_ || n.PlayTime > lookAhead) continue;
    lastHandled_ = n.PlayTime;
    required_ += 1;
    if (missEvery > 0 && required_ % missEvery == 0) {
      missed_ += 1;
      continue;
    }
    if (sigma_ <= 0) {
      script->KeyPress(n.PlayTime, n.InputType == UserInputType::High ? Key::Left : Key::Right);
      continue;
    }
    pending_.push_back({n.PlayTime + Error(), n.InputType});
  }
  // Errors can reorder presses of neighbouring notes: press every due one, keep the rest.
  size_t kept = 0;
  for (const Press& p : pending_) {
    if (p.time <= horizon)
      script->KeyPress(std::max(p.time, now), p.type == UserInputType::High ? Key::Left : Key::Right);
    else
      pending_[kept++] = p;
  }
  pending_.resize(kept);
}

}  // namespace hopsa
