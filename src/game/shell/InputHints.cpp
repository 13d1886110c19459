/*
 * Gives the two hints opposite active states from the last input kind, calling SetActive only on a
 * change.
 */
#include "game/shell/InputHints.h"

#include "engine/Input.h"

namespace hopsa {

void InputHints::Show() {
  const bool byTouch = Input::lastInputKind() == InputKind::Touch;
  if (GameObject* k = keys.get(); k && k->activeSelf() == byTouch) k->SetActive(!byTouch);
  if (GameObject* t = touch.get(); t && t->activeSelf() != byTouch) t->SetActive(byTouch);
}

}  // namespace hopsa
