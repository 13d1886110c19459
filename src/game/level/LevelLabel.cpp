/*
 * Hides and shows a label through its alpha; without a running level, Show keeps the label's own
 * colour.
 */
#include "game/level/LevelLabel.h"

#include "game/level/Level.h"

namespace hopsa::level_label {

void Hide(Text* label) {
  if (label) label->color.a = 0;
}

void Show(Text* label) {
  if (!label) return;
  Level* level = Level::Instance.get();
  if (level && level->IsNightmare()) label->color = Color::White();
  label->color.a = 1;
}

}  // namespace hopsa::level_label
