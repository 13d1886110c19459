#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "template/network/Credentials.h"
#include "template/network/Operations.h"

namespace hopsa::game {

// How each service operation a game calls is used: every example logs what
// it starts, registers a one-shot handler on the operation's channel and
// calls the service; the handler logs the answer and removes itself. The log
// is this tool's console. Nothing in the game creates it.
//
// No line writes a password, a session token or a session ticket.
// Any answer on a channel counts, also one to a call made elsewhere; two
// calls of one example before the first answer register the handler twice,
// so the first answer is logged twice and the second not at all.
class RestAPIExamples {
 public:
  using Text = network::Text;

  RestAPIExamples() = default;
  RestAPIExamples(const RestAPIExamples&) = delete;
  RestAPIExamples& operator=(const RestAPIExamples&) = delete;
  // Takes its handlers off the channels that still have them.
  ~RestAPIExamples();

  void CreateToken();
  void GetStatus(const Text& token);
  void KillToken(const Text& token);
  void Login(const network::data::Credentials& credentials, const Text& token);
  void GetAppConfig(const Text& token);
  void GetServerStatus(const Text& token);
  void GetAppStates(const Text& token);
  void LoadAppState(int32_t slotNumber, const Text& stateName, const Text& token);
  void SaveAppState(int32_t slotNumber, const Text& metaData, const Text& stateName, const Text& state,
                    const Text& token);
  void RemoveAppState(int32_t slotNumber, const Text& token);
  void SaveRank(int32_t slotNumber, int32_t score, const Text& token);
  void GetCounter(const Text& key, const Text& token);
  void IncrementCounter(const Text& key, int32_t increment, const Text& token);

  // "SlotNumber: {0}\nMetadata: {1}\n" per slot, joined; "" for none.
  static std::string ParseSlots(const std::optional<std::vector<network::data::SlotMetadata>>& slots);
  // The platform's text form of a date and time: "1970-01-01 01:00:00".
  static std::string DateTimeText(const LocalDateTime& t);

 private:
  void CreateTokenHandler(const network::events::Token_CreateTokenEvent::Response& r);
  void GetStatusHandler(const network::events::Token_GetStatusEvent::Response& r);
  void KillTokenHandler(const network::events::Token_KillTokenEvent::Response& r);
  void LoginHandler(const network::events::Token_LoginEvent::Response& r);
  void GetAppConfigHandler(const network::events::AppConfig_GetAppConfigEvent::Response& r);
  void GetServerStatusHandler(const network::events::ServerStatus_GetServerStatusEvent::Response& r);
  void GetAppStatesHandler(const network::events::AppState_GetAppStatesEvent::Response& r);
  void LoadAppStateHandler(const network::events::AppState_LoadAppStateEvent::Response& r);
  void SaveAppStateHandler(const network::events::AppState_SaveAppStateEvent::Response& r);
  void RemoveAppStateHandler(const network::events::AppState_RemoveAppStateEvent::Response& r);
  void SaveRankHandler(const network::events::Ranking_SaveRankEvent::Response& r);
  void GetCounterHandler(const network::events::Metric_GetCounterEvent::Response& r);
  void IncrementCounterHandler(const network::events::Metric_IncrementCounterEvent::Response& r);

  // An information line "RestAPIExamples: " + message, when verbose.
  void Trace(const std::string& message) const;

  const bool verbose = true;
};

}  // namespace hopsa::game
