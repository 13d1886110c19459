/*
 * Turns a click or a keyboard submit into a flip of one stored state, then draws that state as a
 * box, a tick made of squares and an optional label. Both inputs pass one guard, so a disabled or
 * inactive control ignores them, while a direct SetIsOn call changes the state regardless.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace hopsa {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Stored before the listeners run, so one that reads isOn() sees the new state.
  isOn_ = on;
  onValueChanged.Invoke(isOn_);
}

void Toggle::Flip() {
  if (interactable && isActiveAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) { Flip(); }
void Toggle::OnSubmit() { Flip(); }

Rect Toggle::BoxRect(const Rect& r) {
  // A 200 x 40 rectangle gives a 40 x 40 box at its left edge; a 40 x 100 one gives the same box
  // moved down by 30.
  float side = std::min(r.w, r.h);
  return Rect{r.x, r.y + (r.h - side) / 2, side, side};
}

void Toggle::DrawUI(IRenderer& renderer, const Rect& r) {
  float s = Canvas::ScaleFactor();
  Rect box = BoxRect(r);
  renderer.FillRect(box, TintFor(boxColor));
  renderer.OutlineRect(box, outlineColor, outlineThickness * s);
  if (isOn_) {
    // A tick from small squares: a short stroke down to the right, then a
    // long one up to the right. Works without any font or picture.
    float dot = box.w * 0.14f;
    auto Stroke = [&](float x0, float y0, float x1, float y1, int steps) {
      for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float cx = box.x + box.w * Lerp(x0, x1, t), cy = box.y + box.h * Lerp(y0, y1, t);
        renderer.FillRect(Rect{cx - dot / 2, cy - dot / 2, dot, dot}, checkColor);
      }
    };
    Stroke(0.22f, 0.52f, 0.42f, 0.72f, 3);
    Stroke(0.42f, 0.72f, 0.80f, 0.26f, 5);
  }
  if (!label.empty()) {
    float gap = box.w * 0.3f;
    // The width stops at 0 when the box and gap fill the control: at 40 x 40 it would be 40 - 40 -
    // 12 = -12.
    Rect textBox{box.x + box.w + gap, r.y, std::max(0.0f, r.w - box.w - gap), r.h};
    TextStyle st;
    st.size = fontSize * s;
    st.color = labelColor;
    st.align = TextAlign::Left;
    renderer.DrawText(label, textBox, st);
  }
}

}  // namespace hopsa
