#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hopsa {
class Text;
}

namespace hopsa::input_kit {

class GameController;
class HowTo;

// The demo's figure: starts the how-to for the platform's control style,
// walks with the controller's directions, jumps on the action, and writes the
// three values into a label.
class InputKitDemoHero : public Component {
  HOPSA_TYPE(InputKitDemoHero, Component)
 public:
  float speed = 3;  // world units per second
  Ref<GameController> controller;
  Ref<Text> label;
  Ref<HowTo> howTo;

  void Start() override;
  void Update() override;

 private:
  float jump_ = 0;
};

}  // namespace hopsa::input_kit
