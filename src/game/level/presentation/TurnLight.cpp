#include "game/level/presentation/TurnLight.h"

#include "game/level/Level.h"
#include "game/level/Machine.h"

namespace hopsa {

TurnLight::Turn TurnLight::CurrentTurn() {
  Level* level = Level::Instance.get();
  Machine* m = Machine::Instance.get();
  if (!level || !m) return Turn::None;
  if (level->phase == LevelPhase::Click) return Turn::Machine;
  if (level->phase != LevelPhase::Groove) return Turn::None;
  // From a (re)start until the first window opens the machine's tact is due.
  return m->autoPlay || m->retardBlock ? Turn::Machine : Turn::Player;
}

void TurnLight::Start() { Show(Turn::None); }

void TurnLight::Update() {
  const Turn turn = CurrentTurn();
  if (turn != shown_) Show(turn);
}

// Steady alphas (switched, not faded), so a software renderer keeps its baked
// copies of the two bands.
void TurnLight::Show(Turn turn) {
  shown_ = turn;
  if (SpriteRenderer* s = machineLight.get()) s->color.a = turn == Turn::Machine ? litAlpha : 0;
  if (SpriteRenderer* s = playerLight.get()) s->color.a = turn == Turn::Player ? litAlpha : 0;
}

}  // namespace hopsa
