#pragma once
#include "engine/ui/UIElement.h"
#include "game/level/LevelTypes.h"

namespace hopsa {

// One of the two on-screen input areas (touch or click): a press hands a high
// or low input to UserInput.
class InputArea : public Image {
 public:
  UserInputType type = UserInputType::High;  // authored
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent&) override;
};

}  // namespace hopsa
