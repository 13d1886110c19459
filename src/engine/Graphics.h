#pragma once
#include <vector>

#include "engine/Math.h"

namespace hopsa {

class DrawList;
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
//
// The frame is recorded first (DrawList) and drawn only when it differs from
// the last one drawn on the same renderer: a scene where nothing moves is not
// drawn or presented again. A changed screen size, a renderer that reports
// itself stale and Invalidate() make the next frame draw in full.
class Graphics {
 public:
  // True when the frame was drawn (and is to be presented); false when the
  // renderer shows this very frame already.
  static bool Draw(IRenderer& renderer);
  // Records the frame's drawing into `frame` without drawing it.
  static void Record(IRenderer& target, DrawList& frame);
  // The next frame is drawn even if nothing in it changed (the window was
  // uncovered, a test swapped what a renderer draws into).
  static void Invalidate();
  static void CollectUI(std::vector<UIDrawItem>& out);
  static void CollectSprites(std::vector<SpriteRenderer*>& out);
  // Registries kept by the components themselves.
  static std::vector<SpriteRenderer*>& SpriteRenderers();
  static std::vector<class Canvas*>& Canvases();
  static std::vector<class Camera*>& Cameras();
  static std::vector<class BoxCollider2D*>& Colliders();
};

}  // namespace hopsa
