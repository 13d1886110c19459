#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

namespace hopsa {

// The dark overlay of a Nightmare level.
class NightmareDarkness : public Component {
 public:
  static inline Ref<NightmareDarkness> Instance;
  Ref<SpriteRenderer> spriteRenderer;

  void Set(bool active);
  void Awake() override;
};

}  // namespace hopsa
