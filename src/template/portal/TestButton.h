#pragma once
#include "engine/Component.h"

namespace hopsa::game {

// Two on-screen buttons that step between the scenes of the build by index,
// for testers. A step past the first or last scene does nothing.
class TestButton : public Component {
  HOPSA_TYPE(TestButton, Component)
 public:
  void ButtonNextHandler_Inspector();
  void ButtonBackHandler_Inspector();
};

}  // namespace hopsa::game
