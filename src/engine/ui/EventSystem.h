#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hopsa {

class Selectable;
class GameObject;

// Routes pointer presses to the topmost interactable thing under the pointer
// (UI first, then sprite colliders) and keeps the keyboard focus.
class EventSystem {
 public:
  static void Process();
  static void Reset();
  static Selectable* selected();
  static void SetSelected(Selectable* s);
  // Arrow-key navigation and Return/Space submit; on by default.
  static void SetKeyboardNavigation(bool on);
  // While set, Tab and the arrow keys reach only controls under `root` (a
  // menu drawn over the scene keeps the keyboard off what it covers); null
  // lifts the limit, and so does the root leaving the world.
  static void SetNavigationScope(GameObject* root);
  static GameObject* navigationScope();
  // The object a pointer would hit at a screen point (null when nothing).
  static GameObject* Raycast(Vec2 screenPoint);
  // The control that takes typed text (an input field), if any.
  static Component* textFocus();
  static void SetTextFocus(Component* c);
};

}  // namespace hopsa
