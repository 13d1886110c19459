/*
 * Draws pictures, labels and buttons into the pixel rectangle handed to them, and ties controls to
 * the keyboard focus. A control does not store its focus: EventSystem holds the selected one and
 * the control compares itself with it. Clicks and submits on a button meet in one method, which
 * decides whether the listeners run.
 */
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// Looks the component up once, adding it if the object has none; the cached pointer is mutable so
// that const callers can fill it.
RectTransform& UIElement::rect() const {
  if (!rect_) rect_ = gameObject().GetComponent<RectTransform>();
  if (!rect_) rect_ = &gameObject().AddComponent<RectTransform>();
  return *rect_;
}

void UIElement::Awake() { rect(); }

void Image::DrawUI(IRenderer& r, const Rect& box) {
  if (color.a <= 0) return;
  if (!sprite) {
    r.FillRect(box, color);
    return;
  }
  Rect dst = box;
  if ((preserveAspect || cover) && sprite->width > 0 && sprite->height > 0) {
    float sa = static_cast<float>(sprite->width) / sprite->height;
    float ba = box.h > 0 ? box.w / box.h : sa;
    // A 200x100 sprite (sa 2) in a 300x300 box (ba 1) becomes 300x150, 75 down, with
    // preserveAspect; cover flips the test and gives 600x300, starting 150 left of the box. With
    // both set, cover wins.
    if ((ba > sa) != cover) {
      dst.w = box.h * sa;
      dst.x = box.x + (box.w - dst.w) / 2;
    } else {
      dst.h = box.w / sa;
      dst.y = box.y + (box.h - dst.h) / 2;
    }
  }
  r.DrawSprite(*sprite, dst, 0, color, false);
}

void Text::DrawUI(IRenderer& r, const Rect& box) {
  if (text.empty() || color.a <= 0) return;
  TextStyle st;
  st.size = fontSize * Canvas::ScaleFactor() * transform().localScale.y;
  st.color = color;
  st.align = alignment;
  st.bold = bold;
  if (!ellipsis) {
    r.DrawText(text, box, st);
    return;
  }
  r.DrawText(Shown(r, box.w, st.size), box, st);
}

std::string Text::Shown(IRenderer& r, float width, float size) {
  if (!ellipsis) return text;
  if (text == shownFor_ && width == shownWidth_ && size == shownSize_) return shown_;
  shownFor_ = text;
  shownWidth_ = width;
  shownSize_ = size;
  shown_ = text;
  if (r.MeasureText(text, size, bold).x <= width) return shown_;
  static constexpr std::string_view kEllipsis = "\u2026";
  // Cut whole UTF-8 characters from the end until the rest and "…" fit.
  std::string head = text;
  // Each pass drops the last character's continuation bytes (10xxxxxx), then its lead byte, then
  // any spaces before the cut. If nothing fits, head ends empty and the ellipsis stands alone.
  while (!head.empty()) {
    while (!head.empty() && (static_cast<unsigned char>(head.back()) & 0xC0) == 0x80) head.pop_back();
    if (!head.empty()) head.pop_back();
    while (!head.empty() && head.back() == ' ') head.pop_back();
    if (r.MeasureText(head + std::string(kEllipsis), size, bold).x <= width) break;
  }
  shown_ = head + std::string(kEllipsis);
  return shown_;
}

// ---- Selectable ----

void Selectable::Awake() { UIElement::Awake(); }
void Selectable::OnDestroy() {
  if (EventSystem::selected() == this) EventSystem::SetSelected(nullptr);
}
bool Selectable::IsFocused() const { return EventSystem::selected() == this; }
void Selectable::Select() { EventSystem::SetSelected(this); }

Color Selectable::TintFor(Color base) const {
  // Disabled outranks pressed, so a control switched off while held shows as disabled.
  Color t = !interactable ? disabledColor : (pressed_ ? pressedColor : normalColor);
  return {base.r * t.r, base.g * t.g, base.b * t.b, base.a * t.a};
}

// ---- Button ----

void Button::Press() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}
void Button::OnPointerClick(const PointerEvent&) { Press(); }
void Button::OnSubmit() { Press(); }

void Button::DrawUI(IRenderer& r, const Rect& box) {
  Color tint = TintFor(color);
  if (drawBackground) {
    if (sprite)
      r.DrawSprite(*sprite, box, 0, tint, false);
    else
      r.FillRect(box, tint);
  }
  if (!caption.empty()) {
    TextStyle st;
    st.size = captionSize * Canvas::ScaleFactor();
    st.color = captionColor;
    st.bold = true;
    r.DrawText(caption, box, st);
  }
}

}  // namespace hopsa
