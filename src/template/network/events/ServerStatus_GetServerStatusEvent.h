#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Services.h"
#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class ServerStatus_GetServerStatusEventType : int32_t { GET_SERVER_STATUS = 0 };

inline const char* EnumName(ServerStatus_GetServerStatusEventType t) {
  switch (t) {
    case ServerStatus_GetServerStatusEventType::GET_SERVER_STATUS: return "GET_SERVER_STATUS";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct ServerStatus_GetServerStatusEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t milliseconds = 0;
  LocalDateTime dateTime;
  int64_t code = 0;
  std::optional<std::string> error;
};

inline constexpr char kServerStatus_GetServerStatusEventName[] = "ServerStatus_GetServerStatusEvent";

// Result of the server status service's getServerStatus.
using ServerStatus_GetServerStatusEvent = EventChannel<
    ServerStatus_GetServerStatusEventType,
    OperationStatus,
    ServerStatus_GetServerStatusEventResponse,
    ServiceClientHost,
    kServerStatus_GetServerStatusEventName>;

}  // namespace hopsa::network::events
