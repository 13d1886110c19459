#pragma once
#include <cstdint>

#include "template/network/events/EventChannel.h"

namespace hopsa {

enum class TransitionEventType : int32_t { FADE_IN_COMPLETE = 0, FADE_OUT_COMPLETE = 1 };

inline const char* EnumName(TransitionEventType t) {
  switch (t) {
    case TransitionEventType::FADE_IN_COMPLETE: return "FADE_IN_COMPLETE";
    case TransitionEventType::FADE_OUT_COMPLETE: return "FADE_OUT_COMPLETE";
  }
  return "?";
}

// The announcement carries nothing.
struct TransitionEventResponse {};

inline constexpr char kTransitionEventName[] = "TransitionEvent";

// The end of a screen fade (published by Transition).
using TransitionEvent = network::events::EventChannel<
    TransitionEventType,
    network::events::NoStatus,
    TransitionEventResponse,
    network::events::TransitionHost,
    kTransitionEventName>;

}  // namespace hopsa
