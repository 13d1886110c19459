#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class Token_LoginEventType : int32_t { LOGIN = 0 };

inline const char* EnumName(Token_LoginEventType t) {
  switch (t) {
    case Token_LoginEventType::LOGIN: return "LOGIN";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct Token_LoginEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> error;
  int64_t code = 0;
};

inline constexpr char kToken_LoginEventName[] = "Token_LoginEvent";

// Result of the token service's login.
using Token_LoginEvent = EventChannel<
    Token_LoginEventType,
    OperationStatus,
    Token_LoginEventResponse,
    ServiceClientHost,
    kToken_LoginEventName>;

}  // namespace hopsa::network::events
