#pragma once
#include "engine/Component.h"
#include "engine/Resources.h"

namespace hopsa {

// A tutorial hint that shows what the player presses: a finger tapping the
// area for a touch player, the arrow key otherwise. It follows the input the
// player uses (Input::lastInputKind), so a tablet's first tap turns the key
// pictures into fingers and a key pressed turns them back, mid-level.
class InputHintPicture : public Component {
 public:
  const Sprite* keys = nullptr;
  const Sprite* touch = nullptr;

  void Awake() override { Show(); }
  void LateUpdate() override { Show(); }  // after every Update: the frame's input is known

 private:
  void Show();
};

}  // namespace hopsa
