/*
 * Declares the channel that carries a loaded state, or the error in its place, to the listeners
 * registered when the publication begins.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class AppState_LoadAppStateEventType : int32_t { LOAD_APP_STATE = 0 };

// The channel's trace prints this name with each publication while tracing is on.
inline const char* EnumName(AppState_LoadAppStateEventType t) {
  switch (t) {
    case AppState_LoadAppStateEventType::LOAD_APP_STATE: return "LOAD_APP_STATE";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct AppState_LoadAppStateEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  // Stays absent until the publisher sets it, so a listener checks it before use; an empty string
  // counts as set.
  std::optional<std::string> state;
  int64_t code = 0;
  std::optional<std::string> error;
};

inline constexpr char kAppState_LoadAppStateEventName[] = "AppState_LoadAppStateEvent";

// Result of the slot service's loadAppState.
using AppState_LoadAppStateEvent = EventChannel<
    AppState_LoadAppStateEventType,
    OperationStatus,
    AppState_LoadAppStateEventResponse,
    ServiceClientHost,
    kAppState_LoadAppStateEventName>;

}  // namespace hopsa::network::events
