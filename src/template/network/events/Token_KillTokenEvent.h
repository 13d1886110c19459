#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class Token_KillTokenEventType : int32_t { KILL_TOKEN = 0 };

inline const char* EnumName(Token_KillTokenEventType t) {
  switch (t) {
    case Token_KillTokenEventType::KILL_TOKEN: return "KILL_TOKEN";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct Token_KillTokenEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> error;
  int64_t code = 0;
};

inline constexpr char kToken_KillTokenEventName[] = "Token_KillTokenEvent";

// Result of the token service's killToken.
using Token_KillTokenEvent = EventChannel<
    Token_KillTokenEventType,
    OperationStatus,
    Token_KillTokenEventResponse,
    ServiceClientHost,
    kToken_KillTokenEventName>;

}  // namespace hopsa::network::events
