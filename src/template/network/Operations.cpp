// The result mappings of the operations that have one (Operations.h).
#include "template/network/Operations.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "template/network/Coder.h"
#include "template/network/Metric.h"
#include "template/network/RestAPI.h"

namespace hopsa::network {

// 1 createToken
void Token_CreateToken::OnOk(const RequestData&, const ResponseData& d, std::string_view, Channel::Response& r) {
  RestAPI::SetToken(*d.flashvars.token);
  r.status = std::string();
  r.token = d.flashvars.token;
  // A ServerText, so a time stamp sent as a number arrives here as its digits.
  r.sessionCreated = d.flashvars.sessionCreated.value;
}

void Token_CreateToken::OnError(const RequestData&, const ResponseData&, Channel::Response& r) {
  // The token held from before is dropped, and the status is a fixed text rather than one from the
  // answer.
  RestAPI::SetToken(std::string());
  r.status = "Application with given UUID not found!";
}

// 2 getStatus, 3 killToken
void Token_GetStatus::OnError(const RequestData&, const ResponseData&, Channel::Response&) {
  RestAPI::SetToken(std::string());
}

void Token_KillToken::OnError(const RequestData&, const ResponseData&, Channel::Response&) {
  RestAPI::SetToken(std::string());
}

// 4 login
void Token_Login::OnOk(const RequestData& sent, const ResponseData&, std::string_view, Channel::Response&) {
  RestAPI::UserLogged = true;
  // The login is taken from the request that was sent; an absent field is stored as the empty
  // text.
  RestAPI::SetCredentials({sent.login.value_or(""), sent.password.value_or("")});
}

// Clears the flag and the stored login together, undoing both effects of OnOk.
void Token_Login::OnFailure() {
  RestAPI::UserLogged = false;
  RestAPI::SetCredentials(data::Credentials());
}

// 5 getAppConfig
bool AppConfig_GetAppConfig::PlayerLogged(const Text& logged) {
  // An absent value means not logged in. Otherwise " True " is trimmed and lower-cased to "true";
  // other words, the empty text included, throw.
  if (!logged) return false;
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  std::string word = *logged;
  word.erase(word.begin(), std::find_if_not(word.begin(), word.end(), isSpace));
  // base() of the reverse search points just behind the last character that is not a space, so
  // only trailing space goes.
  word.erase(std::find_if_not(word.rbegin(), word.rend(), isSpace).base(), word.end());
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  if (word == "true") return true;
  if (word == "false") return false;
  throw json::UnreadableAnswer("player.logged is neither true nor false");
}

void AppConfig_GetAppConfig::OnOk(const RequestData&, const ResponseData& d, std::string_view body,
                                  Channel::Response& r) {
  r.playerLogged = PlayerLogged(d.player.logged);  // first: it may refuse the answer
  r.status = d.status;
  r.config = std::string(body);
  r.urnServiceUrl = d.integrativeContainer.urnServiceUrl;
  r.appUrnPath = d.unity.appUrnPath;
  r.token = d.flashvars.token;
  r.sessionTicket = d.flashvars.sessionTicket;
  r.applicationName = d.application.name;
  r.applicationVersion = d.application.version;
  r.saveStateEnabled = d.application.saveStateEnabled;
  r.saveScoreEnabled = d.application.saveScoreEnabled;
  r.saveStateMaxSlots = d.application.saveStateMaxSlots;
  r.playerName = d.player.nick.value_or("");
  r.playerGender = d.player.gender.value_or("");
  r.playerId = d.player.id;
  // Reached only once PlayerLogged has accepted the answer. Metric::IncrementCounter signs with
  // this ticket from its next call on.
  RestAPI::SessionTicket = d.flashvars.sessionTicket;
}

// Expects the bare data record, without the envelope's version and bodies around it.
AppConfig_GetAppConfig::ResponseData AppConfig_GetAppConfig::ResponseConfig(std::string_view config) {
  return json::ReadJson<ResponseData>(config);
}

// 6 getServerStatus
LocalDateTime ServerStatus_GetServerStatus::ToLocal(int64_t unixMillis) {
  // 0001-01-01T00:00:00.000Z and 9999-12-31T23:59:59.999Z
  constexpr int64_t kFirst = -62135596800000LL, kLast = 253402300799999LL;
  if (unixMillis < kFirst || unixMillis > kLast) throw json::UnreadableAnswer("now lies outside the years 1 to 9999");
  int64_t seconds = unixMillis / 1000, millis = unixMillis % 1000;
  // Division truncates towards zero, so times before 1970 leave a negative remainder: -1 gives 0 s
  // and -1 ms, corrected to -1 s and 999 ms.
  if (millis < 0) millis += 1000, seconds -= 1;
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) throw json::UnreadableAnswer("now cannot be shown in local time");
  LocalDateTime d;
  // tm_year counts from 1900 and tm_mon from 0.
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  d.millisecond = static_cast<int>(millis);
  // tm_gmtoff is in seconds east of UTC: 7200 becomes 120.
  d.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  d.unixMillis = unixMillis;
  return d;
}

void ServerStatus_GetServerStatus::OnOk(const RequestData&, const ResponseData& d, std::string_view,
                                        Channel::Response& r) {
  // Converted first, so a time that ToLocal refuses leaves the response untouched.
  r.dateTime = ToLocal(d.now);
  r.milliseconds = d.now;
}

// 9 loadAppState
void AppState_LoadAppState::OnOk(const RequestData&, const ResponseData& d, std::string_view, Channel::Response& r) {
  // Malformed Base64 throws tools::FormatError, not UnreadableAnswer; an absent state stays
  // absent.
  r.state = tools::Coder::DecodeBase64(d.state);
}

// 14 incrementCounter
void Metric_IncrementCounter::BeforeTest(const ResponseData& d) {
  // Only the answer's code is traced, an absent one as the empty text.
  Metric::Trace("IncrementCounter code: " + d.code.value_or(""));
}

}  // namespace hopsa::network
