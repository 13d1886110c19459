/*
 * Defines the event channel for createToken results, built from one event type, a response record
 * and a channel name. The texts in the response are optional, so a listener must check token
 * before using it.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class Token_CreateTokenEventType : int32_t { CREATE_TOKEN = 0 };

inline const char* EnumName(Token_CreateTokenEventType t) {
  switch (t) {
    case Token_CreateTokenEventType::CREATE_TOKEN: return "CREATE_TOKEN";
  }
  // Reached only by a value cast from outside the enum; a switch without a default lets the
  // compiler warn when an enumerator is added.
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct Token_CreateTokenEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> token;
  std::optional<std::string> sessionCreated;
  std::optional<std::string> error;
  int64_t code = 0;
};

inline constexpr char kToken_CreateTokenEventName[] = "Token_CreateTokenEvent";

// Result of the token service's createToken.
using Token_CreateTokenEvent = EventChannel<
    Token_CreateTokenEventType,
    OperationStatus,
    Token_CreateTokenEventResponse,
    ServiceClientHost,
    kToken_CreateTokenEventName>;

}  // namespace hopsa::network::events
