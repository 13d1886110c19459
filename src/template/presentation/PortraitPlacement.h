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
  HOPSA_TYPE(PortraitPlacement, Component)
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
  // `textScale` (if not 0) scales the texts instead of the root's height.
  static void Scaled(GameObject& root, const Placement& portrait, float textScale = 0);
  static void ScaledCentered(GameObject& root, Vec2 pos, Vec2 size, float textScale = 0);
  // As ScaledCentered, `scale` times the root's landscape size.
  static void ScaledBy(GameObject& root, Vec2 pos, float scale);

  // Screens taller than wide.
  static bool IsPortrait();

  // How much the portrait placements under a PortraitColumn of `height`
  // shrink on this screen (1: not at all).
  static float ColumnShrink(float height);

  const Placement& portrait() const { return portrait_; }
  const Placement& landscape() const { return landscape_; }

  void Awake() override;
  void OnDestroy() override;
  // The first placement to update in a frame places every placement of the
  // scene, those of inactive objects too (a hint or a badge switched on later
  // stands at the new shape's place from its first frame).
  void Update() override { ApplyAll(); }
  static void ApplyAll();

 private:
  void Apply();
  Placement landscape_, portrait_;
  float landscapeText_ = 0, landscapeCaption_ = 0, landscapeToggle_ = 0;
  float textScale_ = 1;
  bool placed_ = false;
  Vec2 placedFor_{0, 0};  // the screen size it was placed for
};

// On a canvas (or any parent): the portrait placements under it are laid out
// in a column of this height (design pixels, centred on the screen, 1280
// wide). Where the screen has less room (a tablet held upright, a window
// just taller than wide) they shrink together, about the screen's centre,
// until the column fits; on a phone's tall screen they keep their size.
// Without one a column is 1280 high, which every portrait screen has.
class PortraitColumn : public Component {
  HOPSA_TYPE(PortraitColumn, Component)
 public:
  float height = 1280;
};

}  // namespace hopsa
