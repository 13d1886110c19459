#pragma once
// The fourteen operations of the portal service, as data: for each one the
// record its channel publishes, the channel, and the operation class with its
// wire records, its test and where its result goes. One request routine
// (ServiceComponent::Send, template/network/ServiceComponent.h) runs them all.
//
// Index of this file:
//   [SECTION] Channels       the published records and the fourteen channels
//   [SECTION] Operations     the operation classes, in the same order
//
// The fourteen operations:
//   #   operation class                service        targetURI         channel / Type                                        ERROR when
//   1   Token_CreateToken              Token          createToken       Token_CreateTokenEvent / CREATE_TOKEN                 flashvars.token missing or null
//   2   Token_GetStatus                Token          getStatus         Token_GetStatusEvent / GET_STATUS                     tokenStatus "dead"
//   3   Token_KillToken                Token          killToken         Token_KillTokenEvent / KILL_TOKEN                     tokenStatus "noaction"
//   4   Token_Login                    Token          login             Token_LoginEvent / LOGIN                              status "fail"
//   5   AppConfig_GetAppConfig         AppConfig      getAppConfig      AppConfig_GetAppConfigEvent / GET_APP_CONFIG          status "ERROR"
//   6   ServerStatus_GetServerStatus   ServerStatus   getServerStatus   ServerStatus_GetServerStatusEvent / GET_SERVER_STATUS status "ERROR"
//   7   AppState_GetAppStates          AppState       getAppStates      AppState_GetAppStatesEvent / GET_APP_STATES           status "ERROR"
//   8   AppState_SaveAppState          AppState       saveAppState      AppState_SaveAppStateEvent / SAVE_APP_STATE           status "ERROR"
//   9   AppState_LoadAppState          AppState       loadAppState      AppState_LoadAppStateEvent / LOAD_APP_STATE           status "ERROR"
//   10  AppState_RemoveAppState        AppState       removeAppState    AppState_RemoveAppStateEvent / REMOVE_APP_STATE       status "ERROR"
//   11  Ranking_GetRanking             Ranking        getRanking        Ranking_GetRankingEvent / GET_RANKING                 status "ERROR"
//   12  Ranking_SaveRank               Ranking        saveRank          Ranking_SaveRankEvent / SAVE_RANK                     status "ERROR"
//   13  Metric_GetCounter              Metric         getCounter        Metric_GetCounterEvent / GET_COUNTER                  status "ERROR"
//   14  Metric_IncrementCounter        Metric         incrementCounter  Metric_IncrementCounterEvent / INCREMENT_COUNTER      status "ERROR"
//
// What an operation class gives the routine:
//   kService        the service name, put for "{0}" in RestAPI::Url
//   kName           the operation in log lines ("CreateToken")
//   targetURI       the operation on the wire
//   kDisabled       the error line when network services are not enabled
//   kNetworkError   the status text of a transport failure ("Network error")
//   RequestData     the request's data record, in wire order
//   ResponseData    the answer's data record (and the records nested in it)
//   Channel, kType  where and under which Type the answer is published
//   the test        kTested (the answer text that is tested; it is also the
//                   published `status`) and kErrorWhen (the text that means
//                   ERROR; compared exactly, case-sensitive; missing means OK),
//                   or IsError for an operation that tests something else
//   OnOk, OnError   the result fields and client state of each outcome (only
//                   where there is something to do); they run before the
//                   listeners, so those see the client's new state
//   OnFailure       client state on NETWORK_ERROR and HTTP_ERROR (login only)
//   BeforeTest      runs on a readable answer before the test (incrementCounter)
// OnOk may throw json::UnreadableAnswer (or tools::FormatError) for an
// answer it cannot take; nothing is published then. It checks before it
// changes client state, so a refused answer changes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Services.h"
#include "template/network/Credentials.h"
#include "template/network/Envelope.h"
#include "template/network/StateData.h"
#include "template/network/events/ChannelDeclaration.h"
#include "template/network/events/OperationStatus.h"
#include "template/network/events/SlotMetadata.h"

// =============================================================================
// [SECTION] Channels
// =============================================================================
// Every record is constructed empty: numbers 0, flags false, texts and lists
// absent, eventStatus OK. `code` is the HTTP status code of the call, `error`
// the transport's error text.

namespace hopsa::network::events {

// 1 createToken
struct Token_CreateTokenEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> token;
  std::optional<std::string> sessionCreated;
  std::optional<std::string> error;
  int64_t code = 0;
};
HOPSA_CHANNEL_TYPE(Token_CreateTokenEventType, CREATE_TOKEN)
HOPSA_CHANNEL(Token_CreateTokenEvent, OperationStatus, ServiceClientHost)

// 2 getStatus
struct Token_GetStatusEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> error;
  int64_t code = 0;
};
HOPSA_CHANNEL_TYPE(Token_GetStatusEventType, GET_STATUS)
HOPSA_CHANNEL(Token_GetStatusEvent, OperationStatus, ServiceClientHost)

// 3 killToken
struct Token_KillTokenEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> error;
  int64_t code = 0;
};
HOPSA_CHANNEL_TYPE(Token_KillTokenEventType, KILL_TOKEN)
HOPSA_CHANNEL(Token_KillTokenEvent, OperationStatus, ServiceClientHost)

// 4 login
struct Token_LoginEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> error;
  int64_t code = 0;
};
HOPSA_CHANNEL_TYPE(Token_LoginEventType, LOGIN)
HOPSA_CHANNEL(Token_LoginEvent, OperationStatus, ServiceClientHost)

// 5 getAppConfig
struct AppConfig_GetAppConfigEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> config;  // the whole answer text, envelope included
  std::optional<std::string> urnServiceUrl;
  std::optional<std::string> appUrnPath;
  std::optional<std::string> token;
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
HOPSA_CHANNEL_TYPE(AppConfig_GetAppConfigEventType, GET_APP_CONFIG)
HOPSA_CHANNEL(AppConfig_GetAppConfigEvent, OperationStatus, ServiceClientHost)

// 6 getServerStatus
struct ServerStatus_GetServerStatusEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t milliseconds = 0;
  LocalDateTime dateTime;  // the server's `now` in the device's time zone
  int64_t code = 0;
  std::optional<std::string> error;
};
HOPSA_CHANNEL_TYPE(ServerStatus_GetServerStatusEventType, GET_SERVER_STATUS)
HOPSA_CHANNEL(ServerStatus_GetServerStatusEvent, OperationStatus, ServiceClientHost)

// 7 getAppStates
struct AppState_GetAppStatesEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::vector<network::data::SlotMetadata>> slots;
  int64_t code = 0;
  std::optional<std::string> error;
};
HOPSA_CHANNEL_TYPE(AppState_GetAppStatesEventType, GET_APP_STATES)
HOPSA_CHANNEL(AppState_GetAppStatesEvent, OperationStatus, ServiceClientHost)

// 8 saveAppState
struct AppState_SaveAppStateEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t code = 0;
  std::optional<std::string> error;
};
HOPSA_CHANNEL_TYPE(AppState_SaveAppStateEventType, SAVE_APP_STATE)
HOPSA_CHANNEL(AppState_SaveAppStateEvent, OperationStatus, ServiceClientHost)

// 9 loadAppState
struct AppState_LoadAppStateEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> state;  // decoded: the text as it was saved
  int64_t code = 0;
  std::optional<std::string> error;
};
HOPSA_CHANNEL_TYPE(AppState_LoadAppStateEventType, LOAD_APP_STATE)
HOPSA_CHANNEL(AppState_LoadAppStateEvent, OperationStatus, ServiceClientHost)

// 10 removeAppState
struct AppState_RemoveAppStateEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t code = 0;
  std::optional<std::string> error;
};
HOPSA_CHANNEL_TYPE(AppState_RemoveAppStateEventType, REMOVE_APP_STATE)
HOPSA_CHANNEL(AppState_RemoveAppStateEvent, OperationStatus, ServiceClientHost)

// 11 getRanking
struct Ranking_GetRankingEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t code = 0;
  std::optional<std::string> error;
};
HOPSA_CHANNEL_TYPE(Ranking_GetRankingEventType, GET_RANKING)
HOPSA_CHANNEL(Ranking_GetRankingEvent, OperationStatus, ServiceClientHost)

// 12 saveRank
struct Ranking_SaveRankEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int32_t credit = 0;
  int64_t code = 0;
  std::optional<std::string> error;
};
HOPSA_CHANNEL_TYPE(Ranking_SaveRankEventType, SAVE_RANK)
HOPSA_CHANNEL(Ranking_SaveRankEvent, OperationStatus, ServiceClientHost)

// 13 getCounter
struct Metric_GetCounterEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  std::optional<std::string> key;  // as the server answered it
  int32_t count = 0;
  int64_t code = 0;
  std::optional<std::string> error;
};
HOPSA_CHANNEL_TYPE(Metric_GetCounterEventType, GET_COUNTER)
HOPSA_CHANNEL(Metric_GetCounterEvent, OperationStatus, ServiceClientHost)

// 14 incrementCounter
struct Metric_IncrementCounterEventResponse {
  OperationStatus eventStatus = OperationStatus::OK;
  std::optional<std::string> status;
  int64_t code = 0;
  std::optional<std::string> error;
};
HOPSA_CHANNEL_TYPE(Metric_IncrementCounterEventType, INCREMENT_COUNTER)
HOPSA_CHANNEL(Metric_IncrementCounterEvent, OperationStatus, ServiceClientHost)

}  // namespace hopsa::network::events

// =============================================================================
// [SECTION] Operations
// =============================================================================

namespace hopsa::network {

using Text = std::optional<std::string>;

// 1 -------------------------------------------------------------------------
struct Token_CreateToken {
  static constexpr std::string_view kService = "Token", kName = "CreateToken", targetURI = "createToken";
  static constexpr std::string_view kDisabled = "CreateToken error, Server communication is disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text appUuid;
    bool posterEnabled = false;
    bool closeButtonEnabled = false;
    bool controllerEnabled = false;
    HOPSA_JSON_FIELDS(RequestData, appUuid, posterEnabled, closeButtonEnabled, controllerEnabled)
  };
  struct ResponseFlashvars {
    Text token;
    json::ServerText sessionCreated;  // the server's format: another kind is kept as its JSON text
    HOPSA_JSON_FIELDS(ResponseFlashvars, token, sessionCreated)
  };
  // No `status`: a status member of the answer is ignored.
  struct ResponseData {
    ResponseFlashvars flashvars;
    HOPSA_JSON_FIELDS(ResponseData, flashvars)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::Token_CreateTokenEvent;
  static constexpr Channel::Type kType = Channel::Type::CREATE_TOKEN;
  // Any token text counts, the empty one included.
  static bool IsError(const ResponseData& d) { return !d.flashvars.token.has_value(); }
  static void OnOk(const RequestData&, const ResponseData& d, std::string_view body, Channel::Response& r);
  static void OnError(const RequestData&, const ResponseData& d, Channel::Response& r);
};

// 2 -------------------------------------------------------------------------
struct Token_GetStatus {
  static constexpr std::string_view kService = "Token", kName = "GetStatus", targetURI = "getStatus";
  static constexpr std::string_view kDisabled = "GetStatus error, Server communication is disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    HOPSA_JSON_FIELDS(RequestData, token)
  };
  struct ResponseData {
    Text tokenStatus;
    HOPSA_JSON_FIELDS(ResponseData, tokenStatus)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::Token_GetStatusEvent;
  static constexpr Channel::Type kType = Channel::Type::GET_STATUS;
  static constexpr auto kTested = &ResponseData::tokenStatus;
  static constexpr std::string_view kErrorWhen = "dead";
  // A dead token is forgotten.
  static void OnError(const RequestData&, const ResponseData&, Channel::Response&);
};

// 3 -------------------------------------------------------------------------
struct Token_KillToken {
  static constexpr std::string_view kService = "Token", kName = "KillToken", targetURI = "killToken";
  static constexpr std::string_view kDisabled = "KillToken error, Server communication is disabled!";
  static constexpr std::string_view kNetworkError = "Netrown error";  // spelled so
  struct RequestData {
    Text token;
    HOPSA_JSON_FIELDS(RequestData, token)
  };
  struct ResponseData {
    Text tokenStatus;
    HOPSA_JSON_FIELDS(ResponseData, tokenStatus)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::Token_KillTokenEvent;
  static constexpr Channel::Type kType = Channel::Type::KILL_TOKEN;
  static constexpr auto kTested = &ResponseData::tokenStatus;
  static constexpr std::string_view kErrorWhen = "noaction";
  // On OK the killed token stays in RestAPI::Token.
  static void OnError(const RequestData&, const ResponseData&, Channel::Response&);
};

// 4 -------------------------------------------------------------------------
struct Token_Login {
  static constexpr std::string_view kService = "Token", kName = "Login", targetURI = "login";
  static constexpr std::string_view kDisabled = "Login error, Server communication is disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    Text login;
    Text password;
    HOPSA_JSON_FIELDS(RequestData, token, login, password)
  };
  struct ResponseData {
    Text status;
    HOPSA_JSON_FIELDS(ResponseData, status)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::Token_LoginEvent;
  static constexpr Channel::Type kType = Channel::Type::LOGIN;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "fail";
  // Logged in with the credentials that were sent.
  static void OnOk(const RequestData& sent, const ResponseData&, std::string_view, Channel::Response&);
  // Every failure logs the user out on the client.
  static void OnError(const RequestData&, const ResponseData&, Channel::Response&) { OnFailure(); }
  static void OnFailure();
};

// 5 -------------------------------------------------------------------------
struct AppConfig_GetAppConfig {
  static constexpr std::string_view kService = "AppConfig", kName = "GetAppConfig", targetURI = "getAppConfig";
  static constexpr std::string_view kDisabled = "GetAppConfig error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    HOPSA_JSON_FIELDS(RequestData, token)
  };
  struct ResponseIntegrativeContainer {
    Text urnServiceUrl;
    HOPSA_JSON_FIELDS(ResponseIntegrativeContainer, urnServiceUrl)
  };
  struct ResponseFlashvars {
    Text token;
    int32_t sessionTicket = 0;
    HOPSA_JSON_FIELDS(ResponseFlashvars, token, sessionTicket)
  };
  struct ResponseGame {
    Text appUrnPath;
    HOPSA_JSON_FIELDS(ResponseGame, appUrnPath)
  };
  struct ResponseApplication {
    Text name;
    Text version;
    bool saveStateEnabled = false;
    bool saveScoreEnabled = false;
    int32_t saveStateMaxSlots = 0;
    HOPSA_JSON_FIELDS(ResponseApplication, name, version, saveStateEnabled, saveScoreEnabled, saveStateMaxSlots)
  };
  struct ResponsePlayer {
    Text nick;
    Text gender;
    Text logged;  // a boolean word
    int32_t id = 0;
    HOPSA_JSON_FIELDS(ResponsePlayer, nick, gender, logged, id)
  };
  struct ResponseData {
    Text status;
    ResponseIntegrativeContainer integrativeContainer;
    ResponseFlashvars flashvars;
    ResponseGame unity;
    ResponseApplication application;
    ResponsePlayer player;
    HOPSA_JSON_FIELDS(ResponseData, status, integrativeContainer, flashvars, unity, application, player)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::AppConfig_GetAppConfigEvent;
  static constexpr Channel::Type kType = Channel::Type::GET_APP_CONFIG;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
  // Copies the answer and stores flashvars.sessionTicket in
  // RestAPI::SessionTicket (RestAPI::Token stays as it is).
  static void OnOk(const RequestData&, const ResponseData& d, std::string_view body, Channel::Response& r);
  // One configuration text without the envelope (the web page hands the
  // browser build one); publishes nothing, changes nothing. Throws
  // json::UnreadableAnswer.
  static ResponseData ResponseConfig(std::string_view config);
  // "true" or "false" in any case, white space around allowed; absent is
  // false; any other word makes the answer unreadable.
  static bool PlayerLogged(const Text& logged);
};

// 6 -------------------------------------------------------------------------
struct ServerStatus_GetServerStatus {
  static constexpr std::string_view kService = "ServerStatus", kName = "GetServerStatus",
                                    targetURI = "getServerStatus";
  static constexpr std::string_view kDisabled = "GetServerStatus error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    HOPSA_JSON_FIELDS(RequestData, token)
  };
  struct ResponseData {
    Text status;
    int64_t now = 0;  // milliseconds since 1970-01-01 00:00:00 UTC
    HOPSA_JSON_FIELDS(ResponseData, status, now)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::ServerStatus_GetServerStatusEvent;
  static constexpr Channel::Type kType = Channel::Type::GET_SERVER_STATUS;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
  static void OnOk(const RequestData&, const ResponseData& d, std::string_view, Channel::Response& r);
  // The instant in the device's time zone (with the zone's rules at that
  // instant); an instant outside the years 1 to 9999 makes the answer
  // unreadable.
  static LocalDateTime ToLocal(int64_t unixMillis);
};

// 7 -------------------------------------------------------------------------
struct AppState_GetAppStates {
  static constexpr std::string_view kService = "AppState", kName = "GetAppStates", targetURI = "getAppStates";
  static constexpr std::string_view kDisabled = "GetAppStates error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    HOPSA_JSON_FIELDS(RequestData, token)
  };
  struct ResponseData {
    Text status;
    std::optional<std::vector<data::SlotMetadata>> slots;
    HOPSA_JSON_FIELDS(ResponseData, status, slots)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::AppState_GetAppStatesEvent;
  static constexpr Channel::Type kType = Channel::Type::GET_APP_STATES;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
  // The slots as sent (absent when the member is missing).
  static void OnOk(const RequestData&, const ResponseData& d, std::string_view, Channel::Response& r) {
    r.slots = d.slots;
  }
};

// 8 -------------------------------------------------------------------------
// The save request says `metaData` (capital D); the slot list answers `metadata`.
struct AppState_SaveAppState {
  static constexpr std::string_view kService = "AppState", kName = "SaveAppState", targetURI = "saveAppState";
  static constexpr std::string_view kDisabled = "SaveAppState error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    int32_t slotNumber = 0;
    Text metaData;
    std::vector<data::StateData> data;
    HOPSA_JSON_FIELDS(RequestData, token, slotNumber, metaData, data)
  };
  struct ResponseData {
    Text status;
    HOPSA_JSON_FIELDS(ResponseData, status)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::AppState_SaveAppStateEvent;
  static constexpr Channel::Type kType = Channel::Type::SAVE_APP_STATE;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
};

// 9 -------------------------------------------------------------------------
struct AppState_LoadAppState {
  static constexpr std::string_view kService = "AppState", kName = "LoadAppState", targetURI = "loadAppState";
  static constexpr std::string_view kDisabled = "LoadAppState error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    int32_t slotNumber = 0;
    Text resourceName;
    HOPSA_JSON_FIELDS(RequestData, token, slotNumber, resourceName)
  };
  struct ResponseData {
    Text status;
    Text state;  // Base64 of the saved text's UTF-8 bytes
    HOPSA_JSON_FIELDS(ResponseData, status, state)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::AppState_LoadAppStateEvent;
  static constexpr Channel::Type kType = Channel::Type::LOAD_APP_STATE;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
  // The state decoded (malformed Base64: tools::FormatError, nothing published).
  static void OnOk(const RequestData&, const ResponseData& d, std::string_view, Channel::Response& r);
};

// 10 ------------------------------------------------------------------------
struct AppState_RemoveAppState {
  static constexpr std::string_view kService = "AppState", kName = "RemoveAppState", targetURI = "removeAppState";
  static constexpr std::string_view kDisabled = "RemoveAppState error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    int32_t slotNumber = 0;
    HOPSA_JSON_FIELDS(RequestData, token, slotNumber)
  };
  struct ResponseData {
    Text status;
    HOPSA_JSON_FIELDS(ResponseData, status)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::AppState_RemoveAppStateEvent;
  static constexpr Channel::Type kType = Channel::Type::REMOVE_APP_STATE;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
};

// 11 ------------------------------------------------------------------------
struct Ranking_GetRanking {
  static constexpr std::string_view kService = "Ranking", kName = "GetRanking", targetURI = "getRanking";
  static constexpr std::string_view kDisabled = "GetRanking error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    HOPSA_JSON_FIELDS(RequestData, token)
  };
  struct ResponseData {
    Text status;
    HOPSA_JSON_FIELDS(ResponseData, status)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::Ranking_GetRankingEvent;
  static constexpr Channel::Type kType = Channel::Type::GET_RANKING;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
};

// 12 ------------------------------------------------------------------------
// `time`, `finished`, `answer` and `level` always go out at their initial values.
struct Ranking_SaveRank {
  static constexpr std::string_view kService = "Ranking", kName = "SaveRank", targetURI = "saveRank";
  static constexpr std::string_view kDisabled = "SaveRank error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    int32_t slotNumber = 0;
    int32_t score = 0;
    int32_t time = 0;
    bool finished = false;
    Text answer;
    int32_t level = 0;
    HOPSA_JSON_FIELDS(RequestData, token, slotNumber, score, time, finished, answer, level)
  };
  struct ResponseData {
    Text status;
    int32_t credit = 0;
    HOPSA_JSON_FIELDS(ResponseData, status, credit)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::Ranking_SaveRankEvent;
  static constexpr Channel::Type kType = Channel::Type::SAVE_RANK;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
  static void OnOk(const RequestData&, const ResponseData& d, std::string_view, Channel::Response& r) {
    r.credit = d.credit;
  }
};

// 13 ------------------------------------------------------------------------
struct Metric_GetCounter {
  static constexpr std::string_view kService = "Metric", kName = "GetCounter", targetURI = "getCounter";
  static constexpr std::string_view kDisabled = "GetCounter error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text token;
    Text key;
    HOPSA_JSON_FIELDS(RequestData, token, key)
  };
  struct ResponseData {
    Text status;
    Text key;
    int32_t count = 0;
    HOPSA_JSON_FIELDS(ResponseData, status, key, count)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::Metric_GetCounterEvent;
  static constexpr Channel::Type kType = Channel::Type::GET_COUNTER;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
  // The key the server answered, not the one asked for.
  static void OnOk(const RequestData&, const ResponseData& d, std::string_view, Channel::Response& r) {
    r.key = d.key;
    r.count = d.count;
  }
};

// 14 ------------------------------------------------------------------------
// `token` goes last. The answer's `code` is a text of the answer, unrelated
// to the published `code` (the HTTP status).
struct Metric_IncrementCounter {
  static constexpr std::string_view kService = "Metric", kName = "IncrementCounter", targetURI = "incrementCounter";
  static constexpr std::string_view kDisabled = "IncrementCounter error, network services disabled!";
  static constexpr std::string_view kNetworkError = "Network error";
  struct RequestData {
    Text key;
    int32_t increment = 0;
    int32_t signature = 0;  // see Metric::Signature
    Text token;
    HOPSA_JSON_FIELDS(RequestData, key, increment, signature, token)
  };
  struct ResponseData {
    Text status;
    Text code;
    HOPSA_JSON_FIELDS(ResponseData, status, code)
  };
  HOPSA_OPERATION_ENVELOPE
  using Channel = events::Metric_IncrementCounterEvent;
  static constexpr Channel::Type kType = Channel::Type::INCREMENT_COUNTER;
  static constexpr auto kTested = &ResponseData::status;
  static constexpr std::string_view kErrorWhen = "ERROR";
  // The answer's code text goes to the metric service's trace.
  static void BeforeTest(const ResponseData& d);
};

}  // namespace hopsa::network
