#pragma once
#include "template/network/events/ChannelDeclaration.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::events {

// Constructed empty: status OK.
struct IntegrativeContainerEventResponse {
  hopsa::network::events::SimpleStatus status = hopsa::network::events::SimpleStatus::OK;
};

// Messages of the hosting web page.
HOPSA_CHANNEL_TYPE(IntegrativeContainerEventType, CONTEST_FORM_CLOSED)
HOPSA_CHANNEL(IntegrativeContainerEvent, hopsa::network::events::SimpleStatus, BootstrapHost)

}  // namespace hopsa::events
