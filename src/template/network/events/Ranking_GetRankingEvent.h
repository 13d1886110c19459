#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/events/EventChannel.h"
#include "template/network/events/OperationStatus.h"

namespace hopsa::network::events {

enum class Ranking_GetRankingEventType : int32_t { GET_RANKING = 0 };

inline const char* EnumName(Ranking_GetRankingEventType t) {
  switch (t) {
    case Ranking_GetRankingEventType::GET_RANKING: return "GET_RANKING";
  }
  return "?";
}

// Constructed empty: numbers 0, flags false, texts and lists absent, status OK.
struct Ranking_GetRankingEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t code = 0;
  std::optional<std::string> error;
};

inline constexpr char kRanking_GetRankingEventName[] = "Ranking_GetRankingEvent";

// Result of the ranking service's getRanking.
using Ranking_GetRankingEvent = EventChannel<
    Ranking_GetRankingEventType,
    OperationStatus,
    Ranking_GetRankingEventResponse,
    ServiceClientHost,
    kRanking_GetRankingEventName>;

}  // namespace hopsa::network::events
