/*
 * Turns the state of two touch areas into directions and an action, once per frame. Start finds
 * the areas and sizes their skins; Update then resets the results, measures the drag angle, maps
 * it through the chosen layout and picks the skin to show. The angle and rotation helpers are
 * static and keep no state, so they work without a scene.
 */
#include "input_kit/TouchController.h"

#include <cmath>

#include "engine/GameObject.h"

namespace hopsa::input_kit {

// Passing dx before dy to atan2 measures clockwise from straight up. A target 10 pixels to the
// right gives atan2(10, 0), 90 degrees; one to the left gives -90, which becomes 270.
float TouchController::GetAngle(Vec2 origin, Vec2 target) {
  float dx = target.x - origin.x;
  float dy = origin.y - target.y;  // screen y grows downwards; up is positive here
  // Closer than 0.00001 pixel there is no usable direction. The -1 lies outside every sector in
  // ReadAngle, so a finger that has not moved gives no direction.
  if (dx * dx + dy * dy < 1e-10f) return -1;
  float degrees = std::atan2(dx, dy) * 57.29578f;
  if (degrees < 0) degrees += 360;
  return degrees;
}

// Writes a direction only when a sector matches, so the caller must set both to None first. Sector
// borders belong to neither side: under Cross, exactly 45 sets nothing.
void TouchController::ReadAngle(Handle layout, float a, TouchDirection& h, TouchDirection& v) {
  auto in = [a](float lo, float hi) { return a > lo && a < hi; };  // open interval
  switch (layout) {
    case Handle::Disabled:
      break;
    case Handle::Horizontal:
      if (in(0, 180)) h = TouchDirection::Right;
      else if (in(180, 360)) h = TouchDirection::Left;
      break;
    case Handle::Vertical:
      // The upward sector spans the wrap from 360 to 0, so it needs two tests where the others
      // need one interval.
      if (a > 270 || (a >= 0 && a < 90)) v = TouchDirection::Up;
      else if (in(90, 270)) v = TouchDirection::Down;
      break;
    case Handle::Cross:
      if (a > 315 || (a >= 0 && a < 45)) v = TouchDirection::Up;
      else if (in(135, 225)) v = TouchDirection::Down;
      else if (in(45, 135)) h = TouchDirection::Right;
      else if (in(225, 315)) h = TouchDirection::Left;
      break;
    case Handle::Rosette:
      // Eight sectors of 45 degrees, each reaching 22.5 to either side of its centre. An angle of
      // 50 falls between 22.5 and 67.5 and sets both Up and Right.
      if (a > 337.5f || (a >= 0 && a < 22.5f)) {
        v = TouchDirection::Up;
      } else if (in(157.5f, 202.5f)) {
        v = TouchDirection::Down;
      } else if (in(67.5f, 112.5f)) {
        h = TouchDirection::Right;
      } else if (in(247.5f, 292.5f)) {
        h = TouchDirection::Left;
      } else if (in(22.5f, 67.5f)) {
        v = TouchDirection::Up;
        h = TouchDirection::Right;
      } else if (in(112.5f, 157.5f)) {
        v = TouchDirection::Down;
        h = TouchDirection::Right;
      } else if (in(202.5f, 247.5f)) {
        v = TouchDirection::Down;
        h = TouchDirection::Left;
      } else if (in(292.5f, 337.5f)) {
        v = TouchDirection::Up;
        h = TouchDirection::Left;
      }
      break;
  }
}

// The skin turns counter-clockwise while stick angles grow clockwise, so the result is 360 minus
// the sector's centre: Up with Right is centred on 45 and gives 315.
float TouchController::HandleRotation(TouchDirection h, TouchDirection v) {
  const bool up = v == TouchDirection::Up, down = v == TouchDirection::Down;
  switch (h) {
    case TouchDirection::Right: return up ? 315 : down ? 225 : 270;
    case TouchDirection::Left: return up ? 45 : down ? 135 : 90;
    default: return down ? 180 : 0;
  }
}

void TouchController::Start() {
  const auto& top = gameObject().children();
  GameObject* areas = top.empty() ? nullptr : top[0];
  // Yields null for a missing area, so an incomplete hierarchy leaves that control without input.
  auto area = [areas](size_t i) -> GameObject* {
    return areas && areas->children().size() > i ? areas->children()[i] : nullptr;
  };
  if (GameObject* o = area(0)) {
    inputHandle_ = o->GetComponent<TouchInput>();
    if (handle == Handle::Disabled) {
      o->SetActive(false);
    } else if (TouchInput* in = inputHandle_.get()) {
      in->SetScaleAndAlpha(size, color);
      in->Hide();
    }
  }
  if (GameObject* o = area(1)) {
    inputTrigger_ = o->GetComponent<TouchInput>();
    if (trigger == Trigger::Disabled) {
      o->SetActive(false);
    } else if (TouchInput* in = inputTrigger_.get()) {
      in->SetScaleAndAlpha(size, color);
      in->Hide();
    }
  }
}

void TouchController::Update() {
  // Results last one frame. Without this reset a released stick would keep its last direction,
  // since nothing below clears it.
  horizontal = TouchDirection::None;
  vertical = TouchDirection::None;
  action = TouchAction::Release;
  if (TouchInput* stick = inputHandle_.get()) {
    if (stick->active) {
      // Runs only during a touch, so angle() still reports the last drag after release.
      angle_ = GetAngle(stick->origin, stick->position);
      ReadAngle(handle, angle_, horizontal, vertical);
      ShowHandleByAngle();
    } else {
      stick->Hide();
    }
  }
  if (TouchInput* button = inputTrigger_.get()) {
    if (button->active) {
      action = TouchAction::Press;
      button->Show(spriteTriggerPress);
    } else {
      button->Hide();
    }
  }
}

void TouchController::ShowHandleByAngle() {
  TouchInput* stick = inputHandle_.get();
  if (!stick) return;
  if (horizontal == TouchDirection::None && vertical == TouchDirection::None)
    stick->Show(spriteHandleDefault);
  else
    stick->Show(spriteHandleDirection, HandleRotation(horizontal, vertical));
}

}  // namespace hopsa::input_kit
