/*
 * Forwards a press on the picture to the Character on the linked object, and does nothing if
 * either is absent.
 */
#include "game/shell/LevelSelectHeroImage.h"

#include "engine/GameObject.h"
#include "game/shell/Character.h"

namespace hopsa {

void LevelSelectHeroImage::OnPointerDown(const PointerEvent&) {
  if (GameObject* o = character.get())
    if (auto* card = o->GetComponent<Character>()) card->PlayPresentation();
}

}  // namespace hopsa
