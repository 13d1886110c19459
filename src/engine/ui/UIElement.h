#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace hopsa {

// Base of everything drawn on a canvas. The object gets a RectTransform when
// the element wakes, if it has none.
class UIElement : public Component {
  HOPSA_TYPE(UIElement, Component)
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
  HOPSA_TYPE(Image, UIElement)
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
  HOPSA_TYPE(Text, UIElement)
 public:
  std::string text;
  float fontSize = 32;  // design pixels
  TextAlign alignment = TextAlign::Center;
  bool bold = false;
  // One line that is wider than its box ends in "…" where the box ends
  // (the text itself stays whole); off: the text is drawn as it is.
  bool ellipsis = false;
  Text() {
    color = Color::Black();
    raycastTarget = false;
  }
  void DrawUI(IRenderer& renderer, const Rect& r) override;
  // What is drawn of `text` in a box `width` wide at `size`: the text, or
  // with `ellipsis` its longest beginning that fits with "…" after it.
  std::string Shown(IRenderer& renderer, float width, float size);

 private:
  std::string shownFor_, shown_;  // the last shortening, kept while text and box stay
  float shownWidth_ = -1, shownSize_ = -1;
};

}  // namespace hopsa
