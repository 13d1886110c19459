#pragma once
#include <cstdint>

#include "template/network/ServiceComponent.h"

namespace hopsa::network {

// The ranking service ("Ranking"): read the ranking, submit a score
// (Operations.h, 11 and 12).
class Ranking : public ServiceComponent {
 public:
  Ranking() : ServiceComponent("Ranking") {}
  void GetRanking(const Text& token) { Send<Ranking_GetRanking>({token}); }
  void SaveRank(int32_t slotNumber, int32_t score, const Text& token) {
    Ranking_SaveRank::RequestData d;
    d.token = token;
    d.slotNumber = slotNumber;
    d.score = score;
    Send<Ranking_SaveRank>(std::move(d));
  }
};

}  // namespace hopsa::network
