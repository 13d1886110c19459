/*
 * Recolours the plate after each frame's updates, from the level's mode and its label's state.
 */
#include "game/level/presentation/LabelPlate.h"

#include "engine/GameObject.h"
#include "game/level/Level.h"

namespace hopsa {

void LabelPlate::LateUpdate() {
  Image* p = plate.get();
  if (!p) return;
  Text* t = label.get();
  Level* level = Level::Instance.get();
  Color c = level && level->IsNightmare() ? dark : light;
  const bool shown = t && t->gameObject().activeInHierarchy() && !t->text.empty();
  // Alphas multiply: a label at 0.5 gives 0.88 * 0.5 = 0.44.
  c.a *= shown ? t->color.a : 0.0f;
  p->color = c;
}

}  // namespace hopsa
