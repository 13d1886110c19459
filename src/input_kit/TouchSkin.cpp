/*
 * Draws the sprite itself only when there is one and its world rotation is not zero; otherwise the
 * base image drawing applies.
 */
#include "input_kit/TouchSkin.h"

#include "engine/GameObject.h"

namespace hopsa::input_kit {

void TouchSkin::DrawUI(IRenderer& renderer, const Rect& screenRect) {
  float rotation = transform().WorldRotationZ();
  if (!sprite || rotation == 0) {
    Image::DrawUI(renderer, screenRect);
    return;
  }
  if (color.a <= 0) return;
  renderer.DrawSprite(*sprite, screenRect, rotation, color, false);
}

}  // namespace hopsa::input_kit
