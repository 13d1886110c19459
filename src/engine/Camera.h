#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace hopsa {

// Orthographic camera: shows `orthographicSize` world units above and below
// its position, as wide as the viewport's aspect allows. `rect` is the part of
// the screen it draws into (0..1, origin bottom-left), as the safe frame sets it.
class Camera : public Component {
 public:
  float orthographicSize = 3.6f;
  Color backgroundColor{0.55f, 0.8f, 0.95f, 1};
  Rect rect{0, 0, 1, 1};

  static Camera* main();
  float aspect() const;
  Rect ViewportPixels() const;         // screen pixels, origin top-left
  Vec2 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec2 screen) const;
  float PixelsPerUnit() const;          // screen pixels per world unit

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hopsa
