/*
 * Declares the channel that reports how a slot removal ended; the record has no field of its own
 * for the slot concerned.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class AppState_RemoveAppStateEventType : int32_t { REMOVE_APP_STATE = 0 };

inline const char* EnumName(AppState_RemoveAppStateEventType t) {
  switch (t) {
    case AppState_RemoveAppStateEventType::REMOVE_APP_STATE: return "REMOVE_APP_STATE";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct AppState_RemoveAppStateEventResponse {
  // Starts as OK, so a publisher that reports a failure has to set it.
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t code = 0;
  std::optional<std::string> error;
};

// A named array, because a string literal cannot be passed directly as the channel's Name template
// argument.
inline constexpr char kAppState_RemoveAppStateEventName[] = "AppState_RemoveAppStateEvent";

// Result of the slot service's removeAppState.
using AppState_RemoveAppStateEvent = EventChannel<
    AppState_RemoveAppStateEventType,
    OperationStatus,
    AppState_RemoveAppStateEventResponse,
    ServiceClientHost,
    kAppState_RemoveAppStateEventName>;

}  // namespace hopsa::network::events
