#include "template/presentation/JingleAnimation.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "template/presentation/Jingle.h"

namespace hopsa::animation {

void JingleAnimation::Awake() { jingle_ = gameObject().GetComponentInParent<Jingle>(); }

void JingleAnimation::Start() {
  // The engine's animator reports the end of a non-looping state; the end of
  // "Jingle" is this object's animation event.
  if (!jingle_) jingle_ = gameObject().GetComponentInParent<Jingle>();
  if (auto* a = gameObject().GetComponent<Animator>())
    a->onStateEnd = [ref = Ref<JingleAnimation>(this)](const std::string& state) {
      if (state == "Jingle" && ref) ref->Anim_JingleComplete();
    };
}

void JingleAnimation::Anim_JingleComplete() {
  if (Jingle* j = jingle_.get()) j->StopAnimation();
}

}  // namespace hopsa::animation
