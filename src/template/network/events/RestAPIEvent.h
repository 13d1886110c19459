#pragma once
#include <cstdint>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class RestAPIEventType : int32_t { INIT = 0 };

inline const char* EnumName(RestAPIEventType t) {
  switch (t) {
    case RestAPIEventType::INIT: return "INIT";
  }
  return "?";
}

// Constructed empty: status OK.
struct RestAPIEventResponse {
  SimpleStatus eventStatus = SimpleStatus::OK;
};

inline constexpr char kRestAPIEventName[] = "RestAPIEvent";

// The service client has started (published by RestAPI).
using RestAPIEvent = EventChannel<
    RestAPIEventType,
    SimpleStatus,
    RestAPIEventResponse,
    ServiceClientHost,
    kRestAPIEventName>;

}  // namespace hopsa::network::events
