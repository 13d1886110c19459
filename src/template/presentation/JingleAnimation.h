#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hopsa::animation {

class Jingle;

// Sits on the animated child of the jingle and forwards the end of the
// animation to the Jingle above it.
class JingleAnimation : public Component {
 public:
  // The animation's end event.
  void Anim_JingleComplete();

  void Awake() override;
  void Start() override;

 private:
  Ref<Jingle> jingle_;
};

}  // namespace hopsa::animation
