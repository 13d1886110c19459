/*
 * Shows one life's state by sprite, on a preset Image or its own object's.
 */
#include "game/level/Life.h"

#include "engine/GameObject.h"

namespace hopsa {

void Life::Awake() {
  if (!image) image = gameObject().GetComponent<Image>();
}

void Life::Set(bool active) {
  if (Image* i = image.get()) i->sprite = active ? ok : ko;
}

}  // namespace hopsa
