#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace hopsa {

// Shows the one of two hints that names the input the player uses: the
// touch hint for a player who taps (a phone, a tablet's browser, a touch
// screen anywhere) until a key is pressed, the keyboard hint otherwise
// (Input::lastInputKind). The hints are its children's objects; it switches
// them every frame, so the first tap or key press changes the hint at once.
class InputHints : public Component {
 public:
  Ref<GameObject> keys;
  Ref<GameObject> touch;

  void Start() override { Show(); }
  void LateUpdate() override { Show(); }

 private:
  void Show();
};

}  // namespace hopsa
