/*
 * Declares the channel that reports how saving a slot ended; listeners run before InvokeEvent
 * returns, and the record has no field for the saved state.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class AppState_SaveAppStateEventType : int32_t { SAVE_APP_STATE = 0 };

// A new kind needs its own case here, or the trace shows it as "?".
inline const char* EnumName(AppState_SaveAppStateEventType t) {
  switch (t) {
    case AppState_SaveAppStateEventType::SAVE_APP_STATE: return "SAVE_APP_STATE";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct AppState_SaveAppStateEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t code = 0;
  // Nothing ties this text to eventStatus, so a publisher sets each of them.
  std::optional<std::string> error;
};

inline constexpr char kAppState_SaveAppStateEventName[] = "AppState_SaveAppStateEvent";

// Result of the slot service's saveAppState.
using AppState_SaveAppStateEvent = EventChannel<
    AppState_SaveAppStateEventType,
    OperationStatus,
    AppState_SaveAppStateEventResponse,
    ServiceClientHost,
    kAppState_SaveAppStateEventName>;

}  // namespace hopsa::network::events
