#pragma once
#include "template/network/events/ChannelDeclaration.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::settings::events {

// Constructed empty: status OK.
struct SettingsEventResponse {
  hopsa::network::events::OperationStatus eventStatus = hopsa::network::events::OperationStatus::OK;
};

// Each step of the settings menu and its login flow.
HOPSA_CHANNEL_TYPE(SettingsEventType, MENU_OPEN, MENU_CLOSE, TOKEN, LOGIN_AUTO, LOGIN_MANUAL, LOGOUT)
HOPSA_CHANNEL(SettingsEvent, hopsa::network::events::OperationStatus, SettingsHost)

}  // namespace hopsa::settings::events
