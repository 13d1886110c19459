/*
 * Runs service calls as small self-contained examples and logs their answers. An example method
 * hands Start its handler, event type and service; Start registers the handler on the operation's
 * channel and then calls the service. When the channel publishes the result, the handler traces it
 * and removes itself with Stop, so a registration is meant for one answer. The destructor removes
 * whatever is still registered. Progress and results go through Trace, which verbose can silence.
 */
#include "template/portal/RestAPIExamples.h"

#include <cstdio>

#include "engine/Log.h"
#include "template/network/AppConfig.h"
#include "template/network/AppState.h"
#include "template/network/Metric.h"
#include "template/network/Ranking.h"
#include "template/network/RestAPI.h"
#include "template/network/ServerStatus.h"
#include "template/network/Token.h"

namespace hopsa::game {

namespace {

using namespace network;
namespace ev = network::events;

// {n} of the lines: an absent text reads as the empty one.
std::string T(const Text& text) { return text.value_or(""); }
std::string N(int64_t n) { return std::to_string(n); }
std::string B(bool b) { return b ? "True" : "False"; }

// The operation's channel and the example's start: register `handler`, then
// call the service if the client has created it.
template <class Channel, class Self, class Service, class Call>
void Start(Self* self, void (Self::*handler)(const typename Channel::Response&), typename Channel::Type type,
           const Ref<Service>& service, const char* serviceName, Call call) {
  // Registration comes first so that a result published during the call itself still finds the
  // handler.
  Channel::AddEventListener(type, {self, handler});
  if (Service* s = service.get()) {
    call(*s);
  } else {
    // Logged directly and not through Trace, so it appears even with verbose off. No request is
    // made in this branch, so this call brings no answer.
    Log::Error(std::string("RestAPIExamples: there is no ") + serviceName + " service (the client has not started)");
  }
}

template <class Channel, class Self>
void Stop(Self* self, void (Self::*handler)(const typename Channel::Response&), typename Channel::Type type) {
  // Channel, object, handler and type must repeat what Start was given, since no other handle to
  // the registration is kept.
  Channel::RemoveEventListener(type, {self, handler});
}

template <class Channel, class Self>
void StopIfHosted(Self* self, void (Self::*handler)(const typename Channel::Response&), typename Channel::Type type) {
  // Asked first because the channel may have no instance, for example when its host is already
  // gone, by the time the examples are destroyed.
  if (Channel::HasInstance()) Channel::RemoveEventListener(type, {self, handler});
}

}  // namespace

// An example whose answer has not come yet still has its handler registered with this object's
// address. Removing it here keeps a late publication from calling into a destroyed object. Nothing
// records which examples are waiting, so all are tried, including those already removed by their
// own handler; a new example needs its own line here.
RestAPIExamples::~RestAPIExamples() {
  StopIfHosted<ev::Token_CreateTokenEvent>(this, &RestAPIExamples::CreateTokenHandler, Token_CreateToken::kType);
  StopIfHosted<ev::Token_GetStatusEvent>(this, &RestAPIExamples::GetStatusHandler, Token_GetStatus::kType);
  StopIfHosted<ev::Token_KillTokenEvent>(this, &RestAPIExamples::KillTokenHandler, Token_KillToken::kType);
  StopIfHosted<ev::Token_LoginEvent>(this, &RestAPIExamples::LoginHandler, Token_Login::kType);
  StopIfHosted<ev::AppConfig_GetAppConfigEvent>(this, &RestAPIExamples::GetAppConfigHandler,
                                                AppConfig_GetAppConfig::kType);
  StopIfHosted<ev::ServerStatus_GetServerStatusEvent>(this, &RestAPIExamples::GetServerStatusHandler,
                                                      ServerStatus_GetServerStatus::kType);
  StopIfHosted<ev::AppState_GetAppStatesEvent>(this, &RestAPIExamples::GetAppStatesHandler,
                                               AppState_GetAppStates::kType);
  StopIfHosted<ev::AppState_LoadAppStateEvent>(this, &RestAPIExamples::LoadAppStateHandler,
                                               AppState_LoadAppState::kType);
  StopIfHosted<ev::AppState_SaveAppStateEvent>(this, &RestAPIExamples::SaveAppStateHandler,
                                               AppState_SaveAppState::kType);
  StopIfHosted<ev::AppState_RemoveAppStateEvent>(this, &RestAPIExamples::RemoveAppStateHandler,
                                                 AppState_RemoveAppState::kType);
  StopIfHosted<ev::Ranking_SaveRankEvent>(this, &RestAPIExamples::SaveRankHandler, Ranking_SaveRank::kType);
  StopIfHosted<ev::Metric_GetCounterEvent>(this, &RestAPIExamples::GetCounterHandler, Metric_GetCounter::kType);
  StopIfHosted<ev::Metric_IncrementCounterEvent>(this, &RestAPIExamples::IncrementCounterHandler,
                                                 Metric_IncrementCounter::kType);
}

void RestAPIExamples::Trace(const std::string& message) const {
  // Callers build the whole message before this test, so turning verbose off saves the output but
  // not the string work.
  if (verbose) Log::Info("RestAPIExamples: " + message);
}

// ---- examples ----

void RestAPIExamples::CreateToken() {
  Trace("Token: CreateToken");
  // The one example without a token parameter: it passes the UUID from RestAPI, read inside the
  // lambda and so only when the service exists.
  Start<ev::Token_CreateTokenEvent>(this, &RestAPIExamples::CreateTokenHandler, Token_CreateToken::kType,
                                    RestAPI::tokenService, "Token",
                                    [](network::Token& s) { s.CreateToken(RestAPI::Uuid()); });
}

void RestAPIExamples::GetStatus(const Text& token) {
  Trace("Token: GetStatus");
  // The lambda may capture token by reference because Start runs it before returning and does not
  // keep it. The other examples that capture with [&] depend on this too; a Start that deferred
  // the call would leave them with dangling references.
  Start<ev::Token_GetStatusEvent>(this, &RestAPIExamples::GetStatusHandler, Token_GetStatus::kType,
                                  RestAPI::tokenService, "Token", [&](network::Token& s) { s.GetStatus(token); });
}

void RestAPIExamples::KillToken(const Text& token) {
  Trace("Token: KillToken");
  Start<ev::Token_KillTokenEvent>(this, &RestAPIExamples::KillTokenHandler, Token_KillToken::kType,
                                  RestAPI::tokenService, "Token", [&](network::Token& s) { s.KillToken(token); });
}

void RestAPIExamples::Login(const data::Credentials& credentials, const Text& token) {
  // Of the credentials, only the user name goes into the log.
  Trace("Token: Login user: " + credentials.user);
  Start<ev::Token_LoginEvent>(this, &RestAPIExamples::LoginHandler, Token_Login::kType, RestAPI::tokenService,
                              "Token", [&](network::Token& s) { s.Login(credentials, token); });
}

void RestAPIExamples::GetAppConfig(const Text& token) {
  Trace("AppConfig: GetAppConfig");
  Start<ev::AppConfig_GetAppConfigEvent>(this, &RestAPIExamples::GetAppConfigHandler,
                                         AppConfig_GetAppConfig::kType, RestAPI::appConfigService, "AppConfig",
                                         [&](network::AppConfig& s) { s.GetAppConfig(token); });
}

void RestAPIExamples::GetServerStatus(const Text& token) {
  Trace("ServerStatus: GetServerStatus");
  Start<ev::ServerStatus_GetServerStatusEvent>(this, &RestAPIExamples::GetServerStatusHandler,
                                               ServerStatus_GetServerStatus::kType, RestAPI::serverStatusService,
                                               "ServerStatus",
                                               [&](network::ServerStatus& s) { s.GetServerStatus(token); });
}

void RestAPIExamples::GetAppStates(const Text& token) {
  Trace("AppState: GetAppStates");
  // The answer is traced as slot numbers with their metadata; the state text of a slot is what
  // LoadAppState traces.
  Start<ev::AppState_GetAppStatesEvent>(this, &RestAPIExamples::GetAppStatesHandler, AppState_GetAppStates::kType,
                                        RestAPI::appStateService, "AppState",
                                        [&](network::AppState& s) { s.GetAppStates(token); });
}

void RestAPIExamples::LoadAppState(int32_t slotNumber, const Text& stateName, const Text& token) {
  Trace("AppState: LoadAppState");
  Start<ev::AppState_LoadAppStateEvent>(this, &RestAPIExamples::LoadAppStateHandler, AppState_LoadAppState::kType,
                                        RestAPI::appStateService, "AppState",
                                        [&](network::AppState& s) { s.LoadAppState(slotNumber, stateName, token); });
}

void RestAPIExamples::SaveAppState(int32_t slotNumber, const Text& metaData, const Text& stateName,
                                   const Text& state, const Text& token) {
  Trace("AppState: SaveAppState");
  // metaData travels as its own argument, while stateName and state are joined into one StateData.
  // That value is filled by position, name first, and both are Text, so a swap would compile.
  Start<ev::AppState_SaveAppStateEvent>(
      this, &RestAPIExamples::SaveAppStateHandler, AppState_SaveAppState::kType, RestAPI::appStateService,
      "AppState",
      [&](network::AppState& s) { s.SaveAppState(slotNumber, metaData, data::StateData{stateName, state}, token); });
}

void RestAPIExamples::RemoveAppState(int32_t slotNumber, const Text& token) {
  Trace("AppState: RemoveAppState");
  Start<ev::AppState_RemoveAppStateEvent>(this, &RestAPIExamples::RemoveAppStateHandler,
                                          AppState_RemoveAppState::kType, RestAPI::appStateService, "AppState",
                                          [&](network::AppState& s) { s.RemoveAppState(slotNumber, token); });
}

// slotNumber and score are both int32_t, so the compiler cannot catch them being swapped.
void RestAPIExamples::SaveRank(int32_t slotNumber, int32_t score, const Text& token) {
  Trace("Ranking: SaveRank");
  Start<ev::Ranking_SaveRankEvent>(this, &RestAPIExamples::SaveRankHandler, Ranking_SaveRank::kType,
                                   RestAPI::rankingService, "Ranking",
                                   [&](network::Ranking& s) { s.SaveRank(slotNumber, score, token); });
}

void RestAPIExamples::GetCounter(const Text& key, const Text& token) {
  Trace("Metric: GetCounter");
  Start<ev::Metric_GetCounterEvent>(this, &RestAPIExamples::GetCounterHandler, Metric_GetCounter::kType,
                                    RestAPI::metricService, "Metric",
                                    [&](network::Metric& s) { s.GetCounter(key, token); });
}

void RestAPIExamples::IncrementCounter(const Text& key, int32_t increment, const Text& token) {
  Trace("Metric: IncrementCounter");
  // increment is handed on as given, so zero and negative values reach the service object
  // unchanged.
  Start<ev::Metric_IncrementCounterEvent>(this, &RestAPIExamples::IncrementCounterHandler,
                                          Metric_IncrementCounter::kType, RestAPI::metricService, "Metric",
                                          [&](network::Metric& s) { s.IncrementCounter(key, increment, token); });
}

// ---- handlers ----

void RestAPIExamples::CreateTokenHandler(const ev::Token_CreateTokenEvent::Response& r) {
  // The response also carries token and sessionCreated, which are left out of the line, so the log
  // does not show the new token.
  Trace("Token: CreateTokenHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", code: " + N(r.code) +
        ", error: " + T(r.error));
  // Runs while the channel is still delivering this event, so the channel must allow a listener to
  // remove itself. Removal ends the registration after one answer, and the next CreateToken adds
  // it afresh; the other handlers end the same way.
  Stop<ev::Token_CreateTokenEvent>(this, &RestAPIExamples::CreateTokenHandler, Token_CreateToken::kType);
}

void RestAPIExamples::GetStatusHandler(const ev::Token_GetStatusEvent::Response& r) {
  // Every outcome takes this path: a NETWORK_ERROR is traced and unregistered just like OK,
  // because eventStatus is printed and not branched on.
  Trace("Token: GetStatusHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", code: " + N(r.code) +
        ", error: " + T(r.error));
  Stop<ev::Token_GetStatusEvent>(this, &RestAPIExamples::GetStatusHandler, Token_GetStatus::kType);
}

void RestAPIExamples::KillTokenHandler(const ev::Token_KillTokenEvent::Response& r) {
  Trace("Token: KillTokenHendler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", code: " + N(r.code) +
        ", error: " + T(r.error));
  Stop<ev::Token_KillTokenEvent>(this, &RestAPIExamples::KillTokenHandler, Token_KillToken::kType);
}

void RestAPIExamples::LoginHandler(const ev::Token_LoginEvent::Response& r) {
  // Absent texts leave their label empty: an OK answer with code 0 and no texts reads
  // "eventStatus: OK, status: , code: 0, error: ".
  Trace("Token: LoginHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", status: " + T(r.status) +
        ", code: " + N(r.code) + ", error: " + T(r.error));
  Stop<ev::Token_LoginEvent>(this, &RestAPIExamples::LoginHandler, Token_Login::kType);
}

void RestAPIExamples::GetAppConfigHandler(const ev::AppConfig_GetAppConfigEvent::Response& r) {
  Trace("AppConfig: GetAppConfigHandler eventStatus: " + std::string(EnumName(r.eventStatus)) +
        ", playerLogged: " + B(r.playerLogged) + ", playerName: " + T(r.playerName) + ", code: " + N(r.code) +
        ", error: " + T(r.error));
  Stop<ev::AppConfig_GetAppConfigEvent>(this, &RestAPIExamples::GetAppConfigHandler, AppConfig_GetAppConfig::kType);
}

void RestAPIExamples::GetServerStatusHandler(const ev::ServerStatus_GetServerStatusEvent::Response& r) {
  // dateTime needs its own formatter because it is a struct of separate fields; milliseconds
  // prints as a plain number.
  Trace("ServerStatus: GetServerStatusHandler eventStatus: " + std::string(EnumName(r.eventStatus)) +
        ", milliseconds: " + N(r.milliseconds) + ", dateTime: " + DateTimeText(r.dateTime) + ", code: " + N(r.code) +
        ", error: " + T(r.error));
  Stop<ev::ServerStatus_GetServerStatusEvent>(this, &RestAPIExamples::GetServerStatusHandler,
                                              ServerStatus_GetServerStatus::kType);
}

void RestAPIExamples::GetAppStatesHandler(const ev::AppState_GetAppStatesEvent::Response& r) {
  // The slot text starts on a new line because ParseSlots can return several lines; with no slots
  // the message ends right after the label's line break.
  Trace("AppState: GetAppStatesHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", code: " +
        N(r.code) + ", error: " + T(r.error) + ", slots: \n" + ParseSlots(r.slots));
  Stop<ev::AppState_GetAppStatesEvent>(this, &RestAPIExamples::GetAppStatesHandler, AppState_GetAppStates::kType);
}

void RestAPIExamples::LoadAppStateHandler(const ev::AppState_LoadAppStateEvent::Response& r) {
  // The whole state text goes into the log, whatever its length, starting on the line after the
  // label.
  Trace("AppState: LoadAppStateHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", code: " +
        N(r.code) + ", error: " + T(r.error) + ", state: \n" + T(r.state));
  Stop<ev::AppState_LoadAppStateEvent>(this, &RestAPIExamples::LoadAppStateHandler, AppState_LoadAppState::kType);
}

void RestAPIExamples::SaveAppStateHandler(const ev::AppState_SaveAppStateEvent::Response& r) {
  Trace("AppState: SaveAppStateHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", status: " +
        T(r.status) + ", code: " + N(r.code) + ", error: " + T(r.error));
  Stop<ev::AppState_SaveAppStateEvent>(this, &RestAPIExamples::SaveAppStateHandler, AppState_SaveAppState::kType);
}

void RestAPIExamples::RemoveAppStateHandler(const ev::AppState_RemoveAppStateEvent::Response& r) {
  Trace("AppState: RemoveAppStateHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", status: " +
        T(r.status) + ", code: " + N(r.code) + ", error: " + T(r.error));
  Stop<ev::AppState_RemoveAppStateEvent>(this, &RestAPIExamples::RemoveAppStateHandler,
                                         AppState_RemoveAppState::kType);
}

void RestAPIExamples::SaveRankHandler(const ev::Ranking_SaveRankEvent::Response& r) {
  // credit and status also arrive in the response but are not part of this line.
  Trace("Ranking: SaveRankHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", code: " + N(r.code) +
        ", error: " + T(r.error));
  Stop<ev::Ranking_SaveRankEvent>(this, &RestAPIExamples::SaveRankHandler, Ranking_SaveRank::kType);
}

void RestAPIExamples::GetCounterHandler(const ev::Metric_GetCounterEvent::Response& r) {
  // GetCounter itself returns nothing, so this event is where the count becomes available.
  Trace("Metric: GetCounterHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", key" + T(r.key) +
        ", count " + N(r.count) + ",code: " + N(r.code) + ", error: " + T(r.error));
  Stop<ev::Metric_GetCounterEvent>(this, &RestAPIExamples::GetCounterHandler, Metric_GetCounter::kType);
}

void RestAPIExamples::IncrementCounterHandler(const ev::Metric_IncrementCounterEvent::Response& r) {
  // The counter's value is not part of this line; GetCounterHandler traces it.
  Trace("Metric: IncrementCounterHandler eventStatus: " + std::string(EnumName(r.eventStatus)) + ", code: " +
        N(r.code) + ", error: " + T(r.error) + ", status:" + T(r.status));
  Stop<ev::Metric_IncrementCounterEvent>(this, &RestAPIExamples::IncrementCounterHandler,
                                         Metric_IncrementCounter::kType);
}

// ---- texts ----

std::string RestAPIExamples::ParseSlots(const std::optional<std::vector<data::SlotMetadata>>& slots) {
  // Two lines per slot, in list order: slot 2 with metadata "abc" gives "SlotNumber: 2" and then
  // "Metadata: abc", each ending in a line break. A slot without metadata keeps its second line,
  // with nothing after the label.
  std::string out;
  // An absent list gives the same empty text as a list with no slots.
  if (!slots) return out;
  for (const data::SlotMetadata& slot : *slots)
    out += "SlotNumber: " + N(slot.slotNumber) + "\nMetadata: " + T(slot.metadata) + "\n";
  return out;
}

// Pads the fields with zeros, so month 3 and day 7 print as 03-07 and the columns line up from one
// log line to the next. The text carries no time zone.
std::string RestAPIExamples::DateTimeText(const LocalDateTime& t) {
  char text[40];
  // A four-digit year gives 19 characters plus the terminator, which fits in 40; snprintf cuts off
  // anything longer and still terminates the text.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

}  // namespace hopsa::game
