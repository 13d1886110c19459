#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hopsa::input_kit {

class TouchController;

// The values a game reads every frame: a horizontal direction, a vertical
// direction and an action state, from the keyboard and the touch controller
// on the same object (keyboard first). In a browser the touch controls (the
// object's first child) are switched off and only the keyboard counts.
class GameController : public Component {
  HOPSA_TYPE(GameController, Component)
 public:
  enum class Direction : int32_t { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
  enum class Action : int32_t { Press = 0, Release = 1 };

  static constexpr const char* version = "1.0.1";

  Direction horizontal = Direction::None;
  Direction vertical = Direction::None;
  Action action = Action::Release;
  bool spaceAndUp = false;  // the Up arrow also counts as the action
  bool active = true;       // false holds the results at neutral

  void Awake() override;
  void Update() override;

 private:
  Ref<TouchController> touchController_;
};

}  // namespace hopsa::input_kit
