#pragma once
#include "engine/ui/Selectable.h"

namespace hopsa {

// A horizontal slider: a track, a fill up to the value and a square handle.
// Pressing or dragging sets the value from the pointer's x across the whole
// rectangle (left edge = minValue, right edge = maxValue); Left/Right while
// focused step it. The value is always inside [minValue, maxValue].
class Slider : public Selectable {
  HOPSA_TYPE(Slider, Selectable)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // The arrow-key step; 0 means 1 for whole numbers, else a tenth of the range.
  float keyStep = 0;
  Event<float> onValueChanged;  // only when the value really changes

  float outlineThickness = 3;  // design pixels
  Color trackColor{0.82f, 0.84f, 0.9f, 1};
  Color fillColor{0.25f, 0.6f, 0.95f, 1};
  Color handleColor = Color::White();
  Color handleOutlineColor{0.2f, 0.2f, 0.3f, 1};

  // The current value, clamped to the current range (and rounded for whole numbers).
  float value() const { return Normalize(value_); }
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  // Both clamp to the range as it is now: authoring code sets the range first.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  bool OnMove(int dx, int dy) override;
  void DrawUI(IRenderer& renderer, const Rect& r) override;

 private:
  float Normalize(float v) const;
  bool Accept(float v) const;
  void SetFromPointer(Vec2 p);
  float value_ = 0;
};

}  // namespace hopsa
