#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "input_kit/TouchInput.h"

namespace hopsa::input_kit {

enum class TouchDirection : int32_t { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
enum class TouchAction : int32_t { Press = 0, Release = 1 };

// The on-screen stick and its action button. A drag on the stick area is read
// as an angle (0 straight up, growing clockwise), turned into directions by
// the stick's layout, and the stick and button skins are shown under the
// finger. Expects its first child to hold the stick area (first) and the
// button area (second), each a TouchInput.
class TouchController : public Component {
  HOPSA_TYPE(TouchController, Component)
 public:
  enum class Handle : int32_t { Disabled = 0, Horizontal = 1, Vertical = 2, Cross = 3, Rosette = 4 };
  enum class Trigger : int32_t { Disabled = 0, Enabled = 1 };

  Handle handle = Handle::Cross;
  Trigger trigger = Trigger::Enabled;
  TouchDirection horizontal = TouchDirection::None;
  TouchDirection vertical = TouchDirection::None;
  TouchAction action = TouchAction::Release;
  Vec2 size{200, 200};  // both skins, canvas units
  Color32 color{255, 255, 255, 255};
  const Sprite* spriteHandleDefault = nullptr;    // no direction given
  const Sprite* spriteHandleDirection = nullptr;  // drawn pointing up, turned to the direction
  const Sprite* spriteTriggerPress = nullptr;

  // Degrees from `origin` to `target` in screen pixels (y down): 0 straight
  // up, 90 right, 180 down, 270 left, in [0, 360); -1 when they coincide.
  static float GetAngle(Vec2 origin, Vec2 target);
  // Directions for a stick angle under a layout (what the readers set).
  static void ReadAngle(Handle layout, float angle, TouchDirection& horizontal, TouchDirection& vertical);
  // Turn of the direction skin for a result (counter-clockwise degrees).
  static float HandleRotation(TouchDirection horizontal, TouchDirection vertical);

  float angle() const { return angle_; }
  TouchInput* inputHandle() const { return inputHandle_.get(); }
  TouchInput* inputTrigger() const { return inputTrigger_.get(); }

  void Start() override;
  void Update() override;

 private:
  void ShowHandleByAngle();

  Ref<TouchInput> inputHandle_;
  Ref<TouchInput> inputTrigger_;
  float angle_ = 0;
};

}  // namespace hopsa::input_kit
