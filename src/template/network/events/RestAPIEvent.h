#pragma once
#include "template/network/events/ChannelDeclaration.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

// Constructed empty: status OK.
struct RestAPIEventResponse {
  SimpleStatus eventStatus = SimpleStatus::OK;
};

// The service client has started (published by RestAPI).
HOPSA_CHANNEL_TYPE(RestAPIEventType, INIT)
HOPSA_CHANNEL(RestAPIEvent, SimpleStatus, ServiceClientHost)

}  // namespace hopsa::network::events
