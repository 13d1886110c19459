#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hopsa {
class SpriteRenderer;
}

namespace hopsa::safeframe {

// Finds, for the main camera's view, the largest rectangle of the design ratio
// (`inputDimensions`) that fits it, publishes its size and edge points for
// other objects to anchor to, and lays two strip sprites over the left-over
// bands so that the view shows exactly the design ratio. It follows changes of
// the view's size every frame. Single instance, kept across scene loads.
//
// Strips are the sprite renderers on this object and its children (index 0
// and 1 are placed). A strip covers one world unit from the frame's edge
// outwards in its own upward direction; as sprites are drawn around their
// centre, a strip picture is 100 x 200 pixels with its lower half transparent.
class SafeFrame : public Component {
 public:
  static inline Ref<SafeFrame> SI;

  Vec2 inputDimensions{16, 9};  // design ratio; only the ratio matters
  bool showSafeFrame = true;    // outline drawing of an editor; nothing draws it here
  bool showStrips = true;

  float ScaleRatio() const { return scaleRatio_; }            // world units per input unit
  Vec2 CameraDimensions() const { return cameraDimensions_; }  // view size in world units
  Vec2 FrameDimensions() const { return frameDimensions_; }    // safe frame size in world units
  Vec2 StripDimensions() const { return stripDimensions_; }    // x: strip length, y: thickness

  // Points relative to the frame's centre.
  Vec2 InputDimensions() const { return inputDimensions; }
  Vec3 Top() const { return {0, frameDimensions_.y / 2, 0}; }
  Vec3 Bottom() const { return {0, -frameDimensions_.y / 2, 0}; }
  Vec3 Left() const { return {-frameDimensions_.x / 2, 0, 0}; }
  Vec3 Right() const { return {frameDimensions_.x / 2, 0, 0}; }
  Vec3 TopLeft() const { return {-frameDimensions_.x / 2, frameDimensions_.y / 2, 0}; }
  Vec3 TopRight() const { return {frameDimensions_.x / 2, frameDimensions_.y / 2, 0}; }
  Vec3 BottomLeft() const { return {-frameDimensions_.x / 2, -frameDimensions_.y / 2, 0}; }
  Vec3 BottomRight() const { return {frameDimensions_.x / 2, -frameDimensions_.y / 2, 0}; }

  void Awake() override;
  void Update() override;
  // The same check once more after every Update: the frame kept across loads
  // updates before a later scene's camera widens its view for a new screen
  // shape (ResizeView), and the strips must be in place before that frame draws.
  void LateUpdate() override { Update(); }

 private:
  void FindStrips();
  bool CalculateCameraDimensions();  // false without a main camera
  // True when the view is narrower than the design ratio (bands above and below).
  bool CameraIsWider() const;
  void RecalculateDimensions();
  void RelocateStrips();
  void Recompute();

  float scaleRatio_ = 0;
  Vec2 cameraDimensions_{0, 0};
  Vec2 frameDimensions_{0, 0};
  Vec2 stripDimensions_{0, 0};
  std::vector<Ref<SpriteRenderer>> strip_;
  Vec2 cameraDimensionsLast_{0, 0};
};

}  // namespace hopsa::safeframe
