#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "template/network/events/ChannelHost.h"

namespace hopsa {

class Image;

// Darkens or clears the whole screen with a black overlay image, one fixed
// alpha step per frame (so the length of a fade is counted in frames, not
// seconds), after an optional pause, and announces the end of each fade on
// TransitionEvent 0.1 s after the overlay reached its target. It carries the
// TransitionEvent channel.
class Transition : public MarkedComponent<network::events::TransitionChannelHost> {
  HOPSA_TYPE(Transition, MarkedComponent<network::events::TransitionChannelHost>)
 public:
  enum class Type : int32_t { FADE_IN = 0, FADE_OUT = 1 };  // FADE_IN: the screen goes black

  static constexpr float preDelayDuration = 0.5f;
  static constexpr float postDelayDuration = 0.1f;

  void Fade(Type type, bool preDelay);

  void Awake() override;
  void Update() override;

  // Read access for scenes and tests.
  Type type() const { return type_; }
  bool progress() const { return progress_; }
  float current() const { return current_; }
  float target() const { return target_; }

 private:
  void ApplyColor();
  void AfterPreDelay();
  void AfterPostDelay();

  Type type_ = Type::FADE_IN;
  Ref<Image> overlay_;
  Color color_{0, 0, 0, 1};
  bool progress_ = false;
  float step_ = 0;
  float current_ = 0;
  float target_ = 1;
};

}  // namespace hopsa
