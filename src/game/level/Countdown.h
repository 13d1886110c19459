#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// The count-in numbers 4, 3, 2, 1, each fading over one machine tick; after the
// first count-in it stays hidden.
class Countdown : public Component {
 public:
  static inline Ref<Countdown> Instance;
  Ref<GameObject> textGO;
  Ref<Text> text;

  void Tick(int value, bool last);
  void SetTransparent();
  void SetVisible();
  void Deactivate();

  void Awake() override;
  void Start() override;
};

}  // namespace hopsa
