/*
 * Defines the event channel for saveRank results: one event type, the response that listeners
 * receive, and the alias that ties them to ServiceClientHost and a name.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class Ranking_SaveRankEventType : int32_t { SAVE_RANK = 0 };

inline const char* EnumName(Ranking_SaveRankEventType t) {
  switch (t) {
    case Ranking_SaveRankEventType::SAVE_RANK: return "SAVE_RANK";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct Ranking_SaveRankEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int32_t credit = 0;
  int64_t code = 0;
  std::optional<std::string> error;
};

// A named array, because a string literal cannot be a template argument itself; inline makes it
// one object across all including files.
inline constexpr char kRanking_SaveRankEventName[] = "Ranking_SaveRankEvent";

// Result of the ranking service's saveRank.
using Ranking_SaveRankEvent = EventChannel<
    Ranking_SaveRankEventType,
    OperationStatus,
    Ranking_SaveRankEventResponse,
    ServiceClientHost,
    kRanking_SaveRankEventName>;

}  // namespace hopsa::network::events
