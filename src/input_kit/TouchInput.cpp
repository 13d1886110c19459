/*
 * Pointer events record the state of a touch, and the owner decides when to draw by calling Show
 * or Hide. Awake must find the skin image first; without one, showing, hiding and styling do
 * nothing while the touch is still tracked.
 */
#include "input_kit/TouchInput.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"

namespace hopsa::input_kit {

void TouchInput::Awake() {
  if (!gameObject().children().empty()) skin_ = gameObject().children()[0]->GetComponent<Image>();
}

void TouchInput::OnPointerDown(const PointerEvent& e) {
  // Both points start equal, so a touch has no direction until it is dragged.
  origin = position = e.position;
  active = true;
}

void TouchInput::OnDrag(const PointerEvent& e) { position = e.position; }

void TouchInput::OnPointerUp(const PointerEvent&) { active = false; }

void TouchInput::Show(const Sprite* sprite) { Show(sprite, 0); }

void TouchInput::Show(const Sprite* sprite, float rotation) {
  Image* s = skin_.get();
  if (!s) return;
  s->gameObject().SetActive(true);
  s->sprite = sprite;
  Transform& t = s->transform();
  // The bracket is the turn inherited from the parents; removing it makes the requested rotation
  // absolute. With parents at 30 and a request of 90, the local value becomes 60.
  t.localRotationZ = rotation - (t.WorldRotationZ() - t.localRotationZ);
  MoveSkinToOrigin();
}

void TouchInput::Hide() {
  if (Image* s = skin_.get()) s->gameObject().SetActive(false);
}

void TouchInput::SetScaleAndAlpha(Vec2 size, Color32 color) {
  Image* s = skin_.get();
  if (!s) return;
  s->rect().sizeDelta = size;
  s->color = Color{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

// Anchors the skin to the bottom-left corner of its parent's rectangle and
// offsets its pivot to the touch point (design pixels, y up).
void TouchInput::MoveSkinToOrigin() {
  // Uses skin_ unchecked: Show has already made sure it is there.
  RectTransform& r = skin_->rect();
  Rect parent = Canvas::ScreenRect();
  if (GameObject* p = r.gameObject().parent())
    if (auto* pr = p->GetComponent<RectTransform>()) parent = pr->ScreenRect();
  float scale = Canvas::ScaleFactor();
  if (scale <= 0) return;
  r.anchorMin = r.anchorMax = {0, 0};
  // With a parent at 0, 0 of height 1080 and a scale of 2, a touch at (300, 880) gives (150, 100).
  r.anchoredPosition = {(origin.x - parent.x) / scale, (parent.y + parent.h - origin.y) / scale};
}

}  // namespace hopsa::input_kit
