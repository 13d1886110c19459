#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

namespace hopsa {
class Image;
}

namespace hopsa::input_kit {

// An 8-bit RGBA colour as the kit's authored values give it.
struct Color32 {
  unsigned char r = 255, g = 255, b = 255, a = 255;
};

// One pointer area of the touch controls (the stick area or the button area):
// remembers where the pointer went down and where it is now, and shows its
// skin (the image on its first child) where the finger first touched.
// Positions are screen pixels with the origin at the top left.
class TouchInput : public Component {
  HOPSA_TYPE(TouchInput, Component)
 public:
  bool active = false;
  Vec2 origin;
  Vec2 position;

  void Show(const Sprite* sprite);
  void Show(const Sprite* sprite, float rotation);  // absolute, degrees counter-clockwise
  void Hide();
  void SetScaleAndAlpha(Vec2 size, Color32 color);

  Image* skin() const { return skin_.get(); }

  void Awake() override;
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  void MoveSkinToOrigin();
  Ref<Image> skin_;
};

}  // namespace hopsa::input_kit
