#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// Development panel: the width of the input windows. New windows use the
// value; windows already scheduled keep theirs.
class DEVToleranceSlider : public Component {
 public:
  Ref<GameObject> textGO;  // authored: the label
  Ref<Text> text;
  Ref<Slider> slider;      // on this object

  void OnValueChange(float value);
  void SetText();

  void Start() override;
};

}  // namespace hopsa
