/*
 * Keeps a number within a range and lets code, a pointer or the arrow keys change it. Pointer and
 * key input both end in SetValue, which fits the number through Normalize and notifies only when
 * the stored result differs.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

namespace hopsa {

float Slider::Normalize(float v) const {
  // A range authored the wrong way round still works.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) {
    // Rounding can leave the range, so the result is pulled back: in 0.4 to 3.5, 0.4 becomes 1 and
    // 3.5 becomes 3. In 1.2 to 1.8 nothing fits and 1.2 is returned.
    v = std::round(v);
    if (v < lo) v = std::ceil(lo);
    if (v > hi) v = std::floor(hi);
    if (v < lo || v > hi) v = lo;  // the range holds no whole number
  }
  return v;
}

bool Slider::Accept(float v) const {
  // NaN would pass through std::clamp and compare unequal to everything, so it is stopped before
  // it is stored.
  if (!std::isnan(v)) return true;
  Log::Warning("Slider: ignored a value that is not a number");
  return false;
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  // Holds for a reversed range too: from 10 down to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return span == 0 ? 0 : Clamp01((value() - minValue) / span);
}

void Slider::SetValueWithoutNotify(float v) {
  if (Accept(v)) value_ = Normalize(v);
}

void Slider::SetValue(float v) {
  if (!Accept(v)) return;
  float before = value();
  value_ = Normalize(v);
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetNormalizedValue(float t) {
  if (!Accept(t)) return;
  SetValue(Lerp(minValue, maxValue, Clamp01(t)));
}

void Slider::SetFromPointer(Vec2 p) {
  if (!interactable || !isActiveAndEnabled()) return;
  Rect r = rect().ScreenRect();
  if (r.w <= 0) return;
  SetNormalizedValue((p.x - r.x) / r.w);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

bool Slider::OnMove(int dx, int dy) {
  if (dx == 0) return false;  // up/down move the focus as usual
  if (!interactable) return true;
  float step = keyStep > 0 ? keyStep : (wholeNumbers ? 1.0f : std::abs(maxValue - minValue) * 0.1f);
  // In a reversed range Right lowers the value, so the handle still moves right.
  float dir = maxValue >= minValue ? 1.0f : -1.0f;
  SetValue(value() + static_cast<float>(dx) * step * dir);
  return true;
}

void Slider::DrawUI(IRenderer& renderer, const Rect& r) {
  float s = Canvas::ScaleFactor();
  float t = normalizedValue();
  float trackH = r.h * 0.35f;
  Rect track{r.x, r.y + (r.h - trackH) / 2, r.w, trackH};
  renderer.FillRect(track, TintFor(trackColor));
  renderer.FillRect(Rect{track.x, track.y, track.w * t, track.h}, TintFor(fillColor));
  float side = r.h;
  // Centred on the value, so half the handle overhangs r at either end.
  Rect handle{r.x + r.w * t - side / 2, r.y, side, side};
  renderer.FillRect(handle, TintFor(handleColor));
  renderer.OutlineRect(handle, handleOutlineColor, outlineThickness * s);
}

}  // namespace hopsa
