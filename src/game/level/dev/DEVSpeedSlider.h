#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

class Machine;

// Development panel: the playing speed. A slider value of 2 plays twice as
// fast (the machine's timeScale 0.5). The value is applied when the slider is
// created; the level record's timeScale, copied when the machine starts,
// replaces it until the slider is moved again.
class DEVSpeedSlider : public Component {
  HOPSA_TYPE(DEVSpeedSlider, Component)
 public:
  // Authored; without a machine object the level's machine is used.
  Ref<GameObject> machineGO;
  Ref<GameObject> textGO;
  // Found when created.
  Ref<Machine> machine;
  Ref<Text> text;
  Ref<Slider> slider;  // on this object

  void SetSpeed();
  void OnValueChange(float value);
  void SetText();

  void Awake() override;
};

}  // namespace hopsa
