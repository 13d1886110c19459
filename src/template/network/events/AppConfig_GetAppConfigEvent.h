/*
 * Declares the channel that brings the outcome of getAppConfig to its listeners. InvokeEvent
 * passes the same const record to them one after another, in registration order, so a listener
 * that needs the data later copies it. The channel sits on the service client's host object and
 * its registrations go with that object.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class AppConfig_GetAppConfigEventType : int32_t { GET_APP_CONFIG = 0 };

inline const char* EnumName(AppConfig_GetAppConfigEventType t) {
  switch (t) {
    case AppConfig_GetAppConfigEventType::GET_APP_CONFIG: return "GET_APP_CONFIG";
  }
  // Reached only by a number cast to the enum that is not one of its values.
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct AppConfig_GetAppConfigEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> config;
  std::optional<std::string> urnServiceUrl;
  std::optional<std::string> appUrnPath;
  std::optional<std::string> token;
  // A 0 here or in playerId reads the same whether it was set or left alone; the optional texts
  // can tell the two apart.
  int32_t sessionTicket = 0;
  std::optional<std::string> applicationName;
  std::optional<std::string> applicationVersion;
  bool saveStateEnabled = false;
  bool saveScoreEnabled = false;
  int32_t saveStateMaxSlots = 0;
  std::optional<std::string> playerName;
  std::optional<std::string> playerGender;
  bool playerLogged = false;
  int32_t playerId = 0;
  int64_t code = 0;
  std::optional<std::string> error;
};

inline constexpr char kAppConfig_GetAppConfigEventName[] = "AppConfig_GetAppConfigEvent";

// Result of the app config service's getAppConfig.
using AppConfig_GetAppConfigEvent = EventChannel<
    AppConfig_GetAppConfigEventType,
    OperationStatus,
    AppConfig_GetAppConfigEventResponse,
    ServiceClientHost,
    kAppConfig_GetAppConfigEventName>;

}  // namespace hopsa::network::events
