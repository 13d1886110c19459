#pragma once
#include "engine/Component.h"

namespace hopsa {

// Plays the level chosen last (AppState::levelSO) again; the level scene uses
// its own test level when nothing has been chosen yet.
class PlayButton : public Component {
 public:
  void Click();
};

}  // namespace hopsa
