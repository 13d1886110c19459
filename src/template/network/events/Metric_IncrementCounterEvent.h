/*
 * Declares the channel that reports how a counter increment ended; the record has no field for the
 * key or the new value, which the getCounter record does have.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

// A type of its own, so the compiler rejects another channel's kind here, although both are 0 as
// plain numbers.
enum class Metric_IncrementCounterEventType : int32_t { INCREMENT_COUNTER = 0 };

inline const char* EnumName(Metric_IncrementCounterEventType t) {
  switch (t) {
    case Metric_IncrementCounterEventType::INCREMENT_COUNTER: return "INCREMENT_COUNTER";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct Metric_IncrementCounterEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t code = 0;
  std::optional<std::string> error;
};

inline constexpr char kMetric_IncrementCounterEventName[] = "Metric_IncrementCounterEvent";

// Result of the metric service's incrementCounter.
using Metric_IncrementCounterEvent = EventChannel<
    Metric_IncrementCounterEventType,
    OperationStatus,
    Metric_IncrementCounterEventResponse,
    ServiceClientHost,
    kMetric_IncrementCounterEventName>;

}  // namespace hopsa::network::events
