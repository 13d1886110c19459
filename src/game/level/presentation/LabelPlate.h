#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// A plate behind a label the level shows for a moment (the count-in numbers,
// the refused-press alert), so the label reads whatever lies behind it: light
// under the label's dark colour, dark on Nightmare, where the label turns
// white. It is shown and faded with its label.
class LabelPlate : public Component {
 public:
  Ref<Text> label;
  Ref<Image> plate;
  Color light = Color(1, 1, 1, 0.88f);
  Color dark = Color(0.05f, 0.06f, 0.2f, 0.88f);

  void LateUpdate() override;
};

}  // namespace hopsa
