/*
 * Declares the channel that delivers a counter's value, with its key in the same record so that
 * one listener can serve several counters.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class Metric_GetCounterEventType : int32_t { GET_COUNTER = 0 };

inline const char* EnumName(Metric_GetCounterEventType t) {
  switch (t) {
    case Metric_GetCounterEventType::GET_COUNTER: return "GET_COUNTER";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct Metric_GetCounterEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> key;
  // Defaults to 0, which a real count can also be, so the number alone does not show that one
  // arrived.
  int32_t count = 0;
  int64_t code = 0;
  std::optional<std::string> error;
};

// The array's address is part of the channel's type; inline gives it one address across the
// program, so all users share one channel.
inline constexpr char kMetric_GetCounterEventName[] = "Metric_GetCounterEvent";

// Result of the metric service's getCounter.
using Metric_GetCounterEvent = EventChannel<
    Metric_GetCounterEventType,
    OperationStatus,
    Metric_GetCounterEventResponse,
    ServiceClientHost,
    kMetric_GetCounterEventName>;

}  // namespace hopsa::network::events
