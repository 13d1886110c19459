#pragma once
#include "engine/Component.h"

namespace hopsa {

// The way back to the home screen: its button, or the Escape key.
class StartHomeButton : public Component {
 public:
  void Click();
  // Loads the home scene and plays a click.
  void StartHome();

  void Update() override;
};

}  // namespace hopsa
