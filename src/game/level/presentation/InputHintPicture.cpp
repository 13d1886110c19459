/*
 * Picks the sprite for the last kind of input, leaving the present one in place when that kind has
 * no picture.
 */
#include "game/level/presentation/InputHintPicture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"

namespace hopsa {

void InputHintPicture::Show() {
  SpriteRenderer* renderer = gameObject().GetComponent<SpriteRenderer>();
  if (!renderer) return;
  const Sprite* wanted = Input::lastInputKind() == InputKind::Touch ? touch : keys;
  if (wanted) renderer->sprite = wanted;
}

}  // namespace hopsa
