#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class Token_GetStatusEventType : int32_t { GET_STATUS = 0 };

inline const char* EnumName(Token_GetStatusEventType t) {
  switch (t) {
    case Token_GetStatusEventType::GET_STATUS: return "GET_STATUS";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct Token_GetStatusEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> error;
  int64_t code = 0;
};

inline constexpr char kToken_GetStatusEventName[] = "Token_GetStatusEvent";

// Result of the token service's getStatus.
using Token_GetStatusEvent = EventChannel<
    Token_GetStatusEventType,
    OperationStatus,
    Token_GetStatusEventResponse,
    ServiceClientHost,
    kToken_GetStatusEventName>;

}  // namespace hopsa::network::events
