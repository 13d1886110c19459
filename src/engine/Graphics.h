#pragma once
#include <vector>

#include "engine/Math.h"

namespace hopsa {

class IRenderer;
class UIElement;
class SpriteRenderer;

// One UI element in draw order, with its rectangle on screen.
struct UIDrawItem {
  UIElement* element;
  Rect rect;
};

// Draws a frame: the main camera's background, world sprites by sorting order
// (then creation order), then every canvas by its sorting order, each in
// hierarchy order (later siblings on top), then the keyboard focus frame.
class Graphics {
 public:
  static void Draw(IRenderer& renderer);
  static void CollectUI(std::vector<UIDrawItem>& out);
  static void CollectSprites(std::vector<SpriteRenderer*>& out);
  // Registries kept by the components themselves.
  static std::vector<SpriteRenderer*>& SpriteRenderers();
  static std::vector<class Canvas*>& Canvases();
  static std::vector<class Camera*>& Cameras();
  static std::vector<class BoxCollider2D*>& Colliders();
};

}  // namespace hopsa
