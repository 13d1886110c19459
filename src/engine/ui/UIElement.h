#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace hopsa {

// Base of everything drawn on a canvas. The object gets a RectTransform when
// the element wakes, if it has none.
class UIElement : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform& rect() const;
  virtual void DrawUI(IRenderer& renderer, const Rect& screenRect) {}
  // A hit test in screen pixels; the default is the element's rectangle.
  virtual bool HitTest(Vec2 screenPoint, const Rect& screenRect) const { return screenRect.Contains(screenPoint); }

  void Awake() override;

 private:
  mutable RectTransform* rect_ = nullptr;
};

// A picture (or a tinted rectangle when it has no sprite).
class Image : public UIElement {
 public:
  const Sprite* sprite = nullptr;
  bool preserveAspect = false;  // the whole picture inside the box, at its own proportions
  // The picture at its own proportions over the whole box, its overflow
  // centred and cut off (a background that must never look stretched).
  bool cover = false;
  void DrawUI(IRenderer& renderer, const Rect& r) override;
};

// A text label.
class Text : public UIElement {
 public:
  std::string text;
  float fontSize = 32;  // design pixels
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  Text() {
    color = Color::Black();
    raycastTarget = false;
  }
  void DrawUI(IRenderer& renderer, const Rect& r) override;
};

}  // namespace hopsa
