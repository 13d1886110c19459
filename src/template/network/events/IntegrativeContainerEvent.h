#pragma once
#include <cstdint>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::events {

enum class IntegrativeContainerEventType : int32_t { CONTEST_FORM_CLOSED = 0 };

inline const char* EnumName(IntegrativeContainerEventType t) {
  switch (t) {
    case IntegrativeContainerEventType::CONTEST_FORM_CLOSED: return "CONTEST_FORM_CLOSED";
  }
  return "?";
}

// Constructed empty: status OK.
struct IntegrativeContainerEventResponse {
  hopsa::network::events::SimpleStatus status = hopsa::network::events::SimpleStatus::OK;
};

inline constexpr char kIntegrativeContainerEventName[] = "IntegrativeContainerEvent";

// Messages of the hosting web page.
using IntegrativeContainerEvent = hopsa::network::events::EventChannel<
    IntegrativeContainerEventType,
    hopsa::network::events::SimpleStatus,
    IntegrativeContainerEventResponse,
    hopsa::network::events::BootstrapHost,
    kIntegrativeContainerEventName>;

}  // namespace hopsa::events
