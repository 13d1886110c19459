/*
 * Passes a press on the area to UserInput as high or low according to the authored type, ignoring
 * it when no UserInput exists, and draws the frame over the image.
 */
#include "game/level/InputArea.h"

#include "engine/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/level/UserInput.h"

namespace hopsa {

void InputArea::OnPointerDown(const PointerEvent&) {
  UserInput* input = UserInput::Instance.get();
  if (!input) return;
  if (type == UserInputType::High)
    input->HighPointerDown();
  else if (type == UserInputType::Low)
    input->LowPointerDown();
}

void InputArea::DrawUI(IRenderer& renderer, const Rect& screenRect) {
  Image::DrawUI(renderer, screenRect);
  // Scaled from design pixels, so the frame keeps its proportion to the canvas.
  if (outlineThickness > 0) renderer.OutlineRect(screenRect, outlineColor, outlineThickness * Canvas::ScaleFactor());
}

}  // namespace hopsa
