/*
 * Merges keyboard and touch input into two directions and one action. Awake finds the touch
 * controller on the same object, and Update then works out all three values afresh in each call,
 * treating a missing touch controller as no touch. While active is false, Update writes neutral
 * values and reads no input.
 */
#include "input_kit/GameController.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "input_kit/TouchController.h"

namespace hopsa::input_kit {

void GameController::Awake() {
  touchController_ = gameObject().GetComponent<TouchController>();
  if (Application::platform() == RuntimePlatform::WebGL && !gameObject().children().empty())
    gameObject().children()[0]->SetActive(false);
}

void GameController::Update() {
  if (!active) {
    horizontal = Direction::None;
    vertical = Direction::None;
    action = Action::Release;
    return;
  }
  TouchController* touch = touchController_.get();
  const TouchDirection th = touch ? touch->horizontal : TouchDirection::None;
  const TouchDirection tv = touch ? touch->vertical : TouchDirection::None;
  const TouchAction ta = touch ? touch->action : TouchAction::Release;

  // The order of the tests settles conflicts: with both arrow keys held, Left wins because it is
  // tested first.
  if (Input::GetKey(Key::Left) || th == TouchDirection::Left) horizontal = Direction::Left;
  else if (Input::GetKey(Key::Right)) horizontal = Direction::Right;
  else if (th == TouchDirection::Right) horizontal = Direction::Right;
  else horizontal = Direction::None;

  if (Input::GetKey(Key::Up) || tv == TouchDirection::Up) vertical = Direction::Up;
  else if (Input::GetKey(Key::Down)) vertical = Direction::Down;
  else if (tv == TouchDirection::Down) vertical = Direction::Down;
  else vertical = Direction::None;

  // Space counts only in the frame it goes down, but with spaceAndUp set the Up arrow gives Press
  // for as long as it is held.
  if (Input::GetKeyDown(Key::Space) || (spaceAndUp && Input::GetKey(Key::Up))) action = Action::Press;
  else action = ta == TouchAction::Press ? Action::Press : Action::Release;
}

}  // namespace hopsa::input_kit
