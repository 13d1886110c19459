#pragma once
#include <cstdint>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::settings::events {

enum class SettingsEventType : int32_t { MENU_OPEN = 0, MENU_CLOSE = 1, TOKEN = 2, LOGIN_AUTO = 3, LOGIN_MANUAL = 4, LOGOUT = 5 };

inline const char* EnumName(SettingsEventType t) {
  switch (t) {
    case SettingsEventType::MENU_OPEN: return "MENU_OPEN";
    case SettingsEventType::MENU_CLOSE: return "MENU_CLOSE";
    case SettingsEventType::TOKEN: return "TOKEN";
    case SettingsEventType::LOGIN_AUTO: return "LOGIN_AUTO";
    case SettingsEventType::LOGIN_MANUAL: return "LOGIN_MANUAL";
    case SettingsEventType::LOGOUT: return "LOGOUT";
  }
  return "?";
}

// Constructed empty: status OK.
struct SettingsEventResponse {
  hopsa::network::events::OperationStatus eventStatus = hopsa::network::events::OperationStatus::OK;
};

inline constexpr char kSettingsEventName[] = "SettingsEvent";

// Each step of the settings menu and its login flow.
using SettingsEvent = hopsa::network::events::EventChannel<
    SettingsEventType,
    hopsa::network::events::OperationStatus,
    SettingsEventResponse,
    hopsa::network::events::SettingsHost,
    kSettingsEventName>;

}  // namespace hopsa::settings::events
