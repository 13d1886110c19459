#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace hopsa {

// Screen-space layout of a UI object on the reference canvas (1280x720 design
// pixels, y up): anchors relative to the parent's rectangle, a pivot, an offset
// of the pivot from the anchors, and a size added to the anchors' span.
class RectTransform : public Component {
  HOPSA_TYPE(RectTransform, Component)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Rectangle on screen in pixels (origin top-left), the object's scale applied.
  Rect ScreenRect() const;

  // Helpers for scene builders.
  RectTransform& Anchor(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; return *this; }
  RectTransform& Centered(Vec2 pos, Vec2 size) {
    anchorMin = anchorMax = {0.5f, 0.5f};
    anchoredPosition = pos;
    sizeDelta = size;
    return *this;
  }
  RectTransform& Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
    return *this;
  }
};

// The root of a UI tree. Its rectangle is the whole screen; design pixels are
// scaled by `ScaleFactor` so that the 1280x720 reference fits the screen.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;
  int sortingOrder = 0;

  static float ScaleFactor();
  static Rect ScreenRect();
  static Vec2 ScreenSize();
  static void SetScreenSize(Vec2 size);  // backends call it when the window changes

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hopsa
