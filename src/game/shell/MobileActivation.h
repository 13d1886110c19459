#pragma once
#include "engine/Component.h"

namespace hopsa {

// Keeps its object only where the game runs as a phone app: on Android and
// iOS the object stays active, on every other platform it is switched off
// when it starts. (There is no editor runtime, so no editor exception.)
class MobileActivation : public Component {
 public:
  void Start() override;
};

}  // namespace hopsa
