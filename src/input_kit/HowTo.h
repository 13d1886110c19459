#pragma once
#include <cstdint>

#include "engine/Component.h"

namespace hopsa::input_kit {

// Plays a short animated how-to for the control style of the platform (touch
// or keyboard) on the animator of its object, and hands the controls to the
// player when it ends: the scene's GameController becomes active and the
// how-to's object goes.
class HowTo : public Component {
  HOPSA_TYPE(HowTo, Component)
 public:
  enum class Scene : int32_t { Disabled = 0, Overland = 1, Water = 2 };

  Scene scene = Scene::Disabled;

  void PlayScene(bool mobile);
  void HowToFinished();

  // Animator state for a scene and control style ("" for Disabled).
  static const char* StateFor(Scene scene, bool mobile);

  void Start() override;
};

}  // namespace hopsa::input_kit
