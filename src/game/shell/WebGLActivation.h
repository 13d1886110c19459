#pragma once
#include "engine/Component.h"

namespace hopsa {

// The opposite of MobileActivation: switches its object off on Android and
// iOS when it starts, and leaves it on everywhere else (browser, desktop).
class WebGLActivation : public Component {
 public:
  void Start() override;
};

}  // namespace hopsa
