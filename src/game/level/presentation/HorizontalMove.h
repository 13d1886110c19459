#pragma once
#include "engine/Component.h"

namespace hopsa {

// Scrolls a background piece sideways at the machine's pace. Two pieces placed
// side by side, each `width` wide, make an endless strip: a piece that has
// left the screen by a whole width on the left jumps two widths to the right.
// With reduced motion (PlayerOptions::reducedMotion) it stands still.
class HorizontalMove : public Component {
  HOPSA_TYPE(HorizontalMove, Component)
 public:
  // Authored.
  float width = 12.8f;  // the piece's width in scene units
  float speed = -1;     // units per second at timeScale 1; negative scrolls left

  void Update() override;
};

}  // namespace hopsa
