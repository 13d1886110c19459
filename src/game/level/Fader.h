#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

namespace hopsa {

// Fades its object's sprite in and out (the tutorial hints).
class Fader : public Component {
  HOPSA_TYPE(Fader, Component)
 public:
  Ref<SpriteRenderer> spriteRenderer;

  void SetTransparent();
  void FadeIn(float delay);
  void SetTransparentAndFadeIn(float delay);
  void FadeOut();
  void Deactivate();
  void Awake() override;
};

}  // namespace hopsa
