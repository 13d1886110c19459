#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace hopsa {

// Draws a sprite in world space at its object's position (pivot in the centre),
// 100 sprite pixels per world unit, scaled by the object's scale.
class SpriteRenderer : public Component {
  HOPSA_TYPE(SpriteRenderer, Component)
 public:
  static constexpr float kPixelsPerUnit = 100;
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false;
  // Sprites of one nonzero layer drawn one after another at the bottom of the
  // frame form a layer a renderer may compose apart from the rest (the page
  // moves it as a whole); 0 is drawn with everything else.
  int layer = 0;

  Vec2 WorldSize() const;  // in world units, scale applied
  void Awake() override;
  void OnDestroy() override;
};

// A rectangle in world space that catches pointer events for its object.
class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};   // world units before the object's scale
  Vec2 offset{0, 0};
  bool Contains(Vec3 worldPoint) const;
  bool HandlesPointer() const override { return false; }
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hopsa
