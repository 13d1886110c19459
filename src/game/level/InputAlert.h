#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// The alert for an input refused during the count-in or a machine tact.
class InputAlert : public Component {
 public:
  static inline Ref<InputAlert> Instance;
  Ref<Text> text;

  void Show();
  void SetTransparent();
  void SetVisible();
  void Awake() override;
  void Start() override;
};

}  // namespace hopsa
