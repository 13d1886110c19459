#pragma once
#include "engine/ui/UIElement.h"

namespace hopsa::input_kit {

// The picture of a stick or button under the finger. Unlike a plain UI image
// it is drawn turned by its object's rotation, so the direction skin can point
// the way of the stick.
class TouchSkin : public Image {
 public:
  void DrawUI(IRenderer& renderer, const Rect& screenRect) override;
};

}  // namespace hopsa::input_kit
