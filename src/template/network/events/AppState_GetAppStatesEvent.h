/*
 * Declares the channel that hands the slot listing to its listeners, as one record per
 * publication, on the service client's host object.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"
#include "template/network/events/SlotMetadata.h"

namespace hopsa::network::events {

// The key under which listeners register; it selects their list in the channel's map.
enum class AppState_GetAppStatesEventType : int32_t { GET_APP_STATES = 0 };

inline const char* EnumName(AppState_GetAppStatesEventType t) {
  switch (t) {
    case AppState_GetAppStatesEventType::GET_APP_STATES: return "GET_APP_STATES";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct AppState_GetAppStatesEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  // Absent and empty differ: absent means no list was set, empty is a list without slots. Test it
  // before reading.
  std::optional<std::vector<network::data::SlotMetadata>> slots;
  int64_t code = 0;
  std::optional<std::string> error;
};

inline constexpr char kAppState_GetAppStatesEventName[] = "AppState_GetAppStatesEvent";

// Result of the slot service's getAppStates (the slot listing).
using AppState_GetAppStatesEvent = EventChannel<
    AppState_GetAppStatesEventType,
    OperationStatus,
    AppState_GetAppStatesEventResponse,
    ServiceClientHost,
    kAppState_GetAppStatesEventName>;

}  // namespace hopsa::network::events
