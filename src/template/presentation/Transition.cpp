/*
 * Fades a full overlay by moving its alpha a fixed step per Update, then reports completion
 * through TransitionEvent. Fade sets start, target and step, progress_ lets Update run, and
 * AfterPostDelay publishes the event after the closing delay. FADE_IN raises the alpha, so it
 * covers the scene; FADE_OUT uncovers it.
 */
#include "template/presentation/Transition.h"

#include "engine/GameObject.h"
#include "engine/ui/UIElement.h"
#include "template/network/events/TransitionEvent.h"

namespace hopsa {

void Transition::Awake() {
  overlay_ = gameObject().GetComponentInChildren<Image>();
  color_ = Color{0, 0, 0, 1};
  ApplyColor();
}

void Transition::Fade(Type type, bool preDelay) {
  type_ = type;
  if (type == Type::FADE_IN) {
    step_ = 0.05f;
    current_ = 0;
    target_ = 1;
  } else {
    // Steps count updates, not seconds: 0.03 takes 33 updates, so the duration follows the frame
    // rate.
    step_ = 0.03f;
    current_ = 1;
    target_ = 0;
  }
  // Applied before the delay, so the overlay waits at its starting alpha.
  ApplyColor();
  if (preDelay)
    Invoke(preDelayDuration, [this] { AfterPreDelay(); });
  else
    progress_ = true;
}

void Transition::AfterPreDelay() { progress_ = true; }

void Transition::Update() {
  if (!progress_) return;
  if (current_ < target_)
    current_ += step_;
  else if (current_ > target_)
    current_ -= step_;
  // Snap when within one step, so float rounding never overshoots.
  if (current_ > target_ - step_ && current_ < target_ + step_) current_ = target_;
  ApplyColor();
  if (current_ == target_) {
    progress_ = false;
    Invoke(postDelayDuration, [this] { AfterPostDelay(); });
  }
}

void Transition::ApplyColor() {
  color_.a = current_;
  if (Image* overlay = overlay_.get()) overlay->color = color_;
}

void Transition::AfterPostDelay() {
  TransitionEvent::Response response;
  TransitionEvent::InvokeEvent(type_ == Type::FADE_IN ? TransitionEvent::Type::FADE_IN_COMPLETE
                                                      : TransitionEvent::Type::FADE_OUT_COMPLETE,
                               response);
}

}  // namespace hopsa
