#pragma once
#include <cstdint>

namespace hopsa::network::events {

// Outcome of a service operation (and of a settings-menu step).
enum class OperationStatus : int32_t { OK = 0, ERROR = 1, NETWORK_ERROR = 2, HTTP_ERROR = 3 };

inline const char* EnumName(OperationStatus s) {
  switch (s) {
    case OperationStatus::OK: return "OK";
    case OperationStatus::ERROR: return "ERROR";
    case OperationStatus::NETWORK_ERROR: return "NETWORK_ERROR";
    case OperationStatus::HTTP_ERROR: return "HTTP_ERROR";
  }
  return "?";
}

// Outcome of the service client's start and of the hosting page's messages.
enum class SimpleStatus : int32_t { OK = 0, ERROR = 1 };

inline const char* EnumName(SimpleStatus s) {
  switch (s) {
    case SimpleStatus::OK: return "OK";
    case SimpleStatus::ERROR: return "ERROR";
  }
  return "?";
}

}  // namespace hopsa::network::events
