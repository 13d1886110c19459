#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

namespace hopsa {

// Whose turn it is, without reading: the machine's lane is lit while it counts
// in and plays its tact, the player's lane while the player repeats it;
// neither while the machine is silent after a lost life. The lights switch at
// the opening of a tact's first window, where the machine's turn flag flips.
class TurnLight : public Component {
 public:
  Ref<SpriteRenderer> machineLight;
  Ref<SpriteRenderer> playerLight;
  float litAlpha = 1;

  enum class Turn { None, Machine, Player };
  static Turn CurrentTurn();

  void Start() override;
  void Update() override;

 private:
  Turn shown_ = Turn::None;
  void Show(Turn turn);
};

}  // namespace hopsa
