#pragma once
#include "engine/ui/UIElement.h"
#include "game/common/GameTypes.h"

namespace hopsa {

// One of the two on-screen input areas (touch or click): a press hands a high
// or low input to UserInput. It shows as its picture or tint (like any image)
// and, when `outlineThickness` > 0, a frame around its edge: a frame costs a
// few thin strips to draw where a stretched translucent picture over a third
// of the screen costs a software renderer several milliseconds per frame.
class InputArea : public Image {
  HOPSA_TYPE(InputArea, Image)
 public:
  UserInputType type = UserInputType::High;  // authored
  Color outlineColor = Color::White();        // authored
  float outlineThickness = 0;                 // design pixels; 0: no frame

  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent&) override;
  void DrawUI(IRenderer& renderer, const Rect& screenRect) override;
};

}  // namespace hopsa
