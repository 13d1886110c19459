#pragma once
#include "template/network/events/ChannelDeclaration.h"

namespace hopsa {

// The announcement carries nothing.
struct TransitionEventResponse {};

// The end of a screen fade (published by Transition).
HOPSA_CHANNEL_TYPE(TransitionEventType, FADE_IN_COMPLETE, FADE_OUT_COMPLETE)
HOPSA_CHANNEL(TransitionEvent, network::events::NoStatus, TransitionHost)

}  // namespace hopsa
