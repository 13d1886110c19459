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
  // Arrow-key and D-pad navigation, Return/Space/PadA submit; on by default.
  // Off while a screen takes those keys for itself (a tap round, a key capture).
  static void SetKeyboardNavigation(bool on);
  // The menu's way back this frame: Escape or the gamepad's B, while the
  // navigation is on and no text box takes the keys. A menu listens to it;
  // a level never does (there the B button may be an input).
  static bool BackPressed();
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
