#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace hopsa {

class GameObject;
class RectTransform;

// A second place for a UI object on screens taller than wide. A 16:9 menu on
// a phone held upright shrinks to a band a third of the screen high, its
// buttons too small for a child's finger; in portrait the object takes this
// placement instead, laid out for a column as wide as the design (1280
// design pixels) and at most as high, so the same scene reads large on the
// phone's long side. The landscape placement is the rectangle's own when
// this component is added; the object switches between the two in the frame
// in which the screen changes shape (a window resized, a phone turned round),
// and nothing restarts.
class PortraitPlacement : public Component {
 public:
  struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
  };

  // The object's portrait placement; a text or a button caption on it is
  // `textScale` times its landscape size there. Call it once the object's
  // rectangle and text have their landscape values.
  PortraitPlacement& Set(const Placement& portrait, float textScale = 1);
  // Centred at `pos` with `size`, in the same design pixels as the landscape place.
  PortraitPlacement& Centered(Vec2 pos, Vec2 size, float textScale = 1);

  // Puts `root` at `portrait` in portrait and everything under it in the
  // same places relative to it, scaled as the root's height is (offsets,
  // sizes and texts): a button with its icon and caption, a panel with its
  // labels, moved and enlarged as one.
  static void Scaled(GameObject& root, const Placement& portrait);
  static void ScaledCentered(GameObject& root, Vec2 pos, Vec2 size);

  // Screens taller than wide.
  static bool IsPortrait();

  const Placement& portrait() const { return portrait_; }
  const Placement& landscape() const { return landscape_; }

  void Awake() override;
  void Update() override { Apply(); }

 private:
  void Apply();
  Placement landscape_, portrait_;
  float landscapeText_ = 0, landscapeCaption_ = 0;
  float textScale_ = 1;
  int shown_ = -1;  // 0 landscape, 1 portrait, -1 not yet placed
};

}  // namespace hopsa
