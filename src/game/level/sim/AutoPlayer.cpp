#include "game/level/sim/AutoPlayer.h"

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Time.h"
#include "game/level/Level.h"
#include "game/level/Machine.h"

namespace hopsa {

void AutoPlayer::Update() {
  Machine* m = Machine::Instance.get();
  Level* level = Level::Instance.get();
  if (!m || !script || !level || level->phase != LevelPhase::Groove) return;
  const int length = m->PatternLength();
  if (length <= 0) return;
  // Press only what falls due by the next frame: a lost life drops the
  // scheduled notes, and a press queued further ahead would land in the restart.
  const double horizon = Time::timeAsDouble + script->FrameStep();
  for (size_t i = 0; i < m->noteList.size(); ++i) {
    const NoteConfig& n = *m->noteList[i];
    // noteList holds tact tactCounter-2 and then tact tactCounter-1; odd tacts are the player's.
    const int tact = m->tactCounter - 2 + static_cast<int>(i) / length;
    if (tact % 2 == 0 || n.InputType == UserInputType::None) continue;
    if (n.PlayTime <= lastHandled_ || n.PlayTime > horizon) continue;
    lastHandled_ = n.PlayTime;
    required_ += 1;
    if (missEvery > 0 && required_ % missEvery == 0) {
      missed_ += 1;
      continue;
    }
    script->KeyPress(n.PlayTime, n.InputType == UserInputType::High ? Key::Left : Key::Right);
  }
}

}  // namespace hopsa
