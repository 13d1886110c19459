/*
 * Answers the portal's JSON operations: Serve reads the envelope, Answer picks a handler by the
 * operation's name, and the handler builds the answer record from the store, the hasher and the
 * clock. Handlers other than CreateToken and KillToken begin with LiveSession, which finds the
 * session by the token's hash. A client first creates a token, may bind a user to it by logging
 * in, and takes its ticket from the app config before it can sign a counter increment.
 */
#include "PortalService.h"

#include <sodium.h>

#include <ctime>
#include <stdexcept>

#include "Base64.h"

namespace hopsa::portalsim {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr int kRanksPerBoard = 10;
// Idle sessions are swept out every this many new tokens.
constexpr uint32_t kPurgeEvery = 256;

// sodium_bin2hex also writes a closing zero byte, so the buffer is one longer than the digits and
// is cut back afterwards: 16 bytes need room for 33 characters and leave 32.
std::string Hex(const unsigned char* bytes, size_t size) {
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, size);
  out.resize(size * 2);
  return out;
}

ordered_json Refuse(std::string code) {
  ordered_json d;
  d["status"] = "ERROR";
  d["code"] = std::move(code);
  return d;
}

ordered_json Ok() {
  ordered_json d;
  d["status"] = "ok";
  return d;
}

// The reference points into `d` and is valid only as long as the request's data. An absent member
// or one that is not a string throws from the JSON library instead of giving a default.
const std::string& Text(const json& d, const char* name) { return d.at(name).get_ref<const std::string&>(); }
int32_t Int(const json& d, const char* name) { return d.at(name).get<int32_t>(); }

// strftime knows no milliseconds, so they are appended in a second step: 1500 gives
// 1970-01-01T00:00:01.500Z, always in UTC.
std::string IsoTime(int64_t ms) {
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(ms % 1000));
  return out;
}

// All 32 random bits are kept, so a ticket may well be negative.
int32_t NewTicket() {
  for (;;) {
    auto ticket = static_cast<int32_t>(randombytes_random());
    if (ticket != 0) return ticket;  // 0 is what a client holds before any app config
  }
}

const char* const kDeadToken = "the token is unknown or dead";
const char* const kNoUser = "no user is logged in on this token";

}  // namespace

std::string NewToken() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

// No salt or key goes in, so the same token gives the same 64 digits each time. That is what lets
// a session be found again by hashing the token a client sends.
std::string TokenHash(std::string_view token) {
  unsigned char hash[32];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  return Hex(hash, sizeof hash);
}

// The sum runs on unsigned values because it may overflow: unsigned arithmetic wraps, while signed
// overflow is undefined. With planck 5 and ticket 3 the XOR is 6; increment 10 gives 16, and
// increment -7 wraps to 4294967295, which the cast turns into -1.
int32_t CounterSignature(int32_t planck, int32_t ticket, int32_t increment) {
  uint32_t mixed = static_cast<uint32_t>(planck) ^ static_cast<uint32_t>(ticket);
  return static_cast<int32_t>(mixed + static_cast<uint32_t>(increment));
}

// Store, hasher and clock are held by reference and must outlive the service; the settings are
// copied.
PortalService::PortalService(PortalStore& store, PasswordHasher& hasher, SimClock& clock,
                             ServiceSettings settings)
    : store_(store), hasher_(hasher), clock_(clock), settings_(settings) {
  // A repeated sodium_init returns 1, which is fine, so only a negative result counts as failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

HttpAnswer PortalService::Serve(std::string_view service, std::string_view body) {
  EnvelopeReading reading = ReadEnvelope(service, body);
  if (!reading.request) return HttpAnswer{400, reading.error + "\n", "text/plain"};
  return HttpAnswer{200, WriteAnswer(Answer(*reading.request))};
}

// Names are compared whole and with case, so the order of these tests is free. A new operation
// needs a line here, or it ends in the refusal at the bottom.
ordered_json PortalService::Answer(const Request& request) {
  const json& d = request.data;
  std::string_view op = request.operation->targetURI;
  if (op == "createToken") return CreateToken(d);
  if (op == "getStatus") return GetStatus(d);
  if (op == "killToken") return KillToken(d);
  if (op == "login") return Login(d);
  if (op == "getAppConfig") return GetAppConfig(d);
  if (op == "getServerStatus") return GetServerStatus(d);
  if (op == "getAppStates") return GetAppStates(d);
  if (op == "saveAppState") return SaveAppState(d);
  if (op == "loadAppState") return LoadAppState(d);
  if (op == "removeAppState") return RemoveAppState(d);
  if (op == "getRanking") return GetRanking(d);
  if (op == "saveRank") return SaveRank(d);
  if (op == "getCounter") return GetCounter(d);
  if (op == "incrementCounter") return IncrementCounter(d);
  return Refuse("unknown operation");
}

// Absent for an unknown token and for one idle too long. This is more than a read: the store may
// renew the session's last use or delete an idle session, so even getStatus keeps a token alive.
std::optional<Session> PortalService::LiveSession(const json& d) {
  return store_.UseSession(TokenHash(Text(d, "token")), clock_.NowMs(), settings_.tokenIdleMs);
}

ordered_json PortalService::CreateToken(const json& d) {
  std::optional<std::string> uuid = NormaliseUuid(Text(d, "appUuid"));
  std::optional<Application> app = uuid ? store_.FindApplication(*uuid) : std::nullopt;
  if (!app) {
    // Without flashvars.token the client reports the unknown application.
    ordered_json answer = Refuse("no application with this UUID");
    answer["flashvars"] = ordered_json::object();
    return answer;
  }
  int64_t now = clock_.NowMs();
  // The counter is shared with Visit. Being atomic, it gives concurrent calls different numbers,
  // so one call in 256 does the sweep: numbers 1 to 255 pass by and 256 purges.
  if (++createdTokens_ % kPurgeEvery == 0) store_.PurgeIdleSessions(now, settings_.tokenIdleMs);
  std::string token = NewToken();
  // The store receives the hash alone. The plain token exists only in this answer and cannot be
  // read back from the database later.
  store_.CreateSession(TokenHash(token), app->uuid, NewTicket(), now);
  ordered_json answer = Ok();
  answer["flashvars"]["token"] = token;
  answer["flashvars"]["sessionCreated"] = IsoTime(now);
  return answer;
}

std::optional<PortalService::VisitAnswer> PortalService::Visit(const std::string& appUuid,
                                                              const std::string& userName) {
  // Both lookups come before a token is made, so an unknown application or user leaves no session
  // behind.
  std::optional<std::string> uuid = NormaliseUuid(appUuid);
  std::optional<Application> app = uuid ? store_.FindApplication(*uuid) : std::nullopt;
  std::optional<User> user = app ? store_.FindUser(userName) : std::nullopt;
  if (!app || !user) return std::nullopt;
  int64_t now = clock_.NowMs();
  if (++createdTokens_ % kPurgeEvery == 0) store_.PurgeIdleSessions(now, settings_.tokenIdleMs);
  VisitAnswer visit;
  visit.token = NewToken();
  const std::string hash = TokenHash(visit.token);
  store_.CreateSession(hash, app->uuid, NewTicket(), now);
  store_.BindUser(hash, user->id);
  // GetAppConfig reads just the token from its data, so this small record is enough. BindUser has
  // to come first, or the player part would describe a guest.
  json d;
  d["token"] = visit.token;
  visit.appConfig = GetAppConfig(d);
  return visit;
}

ordered_json PortalService::GetStatus(const json& d) {
  ordered_json answer;
  answer["tokenStatus"] = LiveSession(d) ? "alive" : "dead";
  return answer;
}

// The store's delete tests the idle time itself, so no LiveSession call is needed first. An
// unknown or idle token gives "noaction".
ordered_json PortalService::KillToken(const json& d) {
  bool killed = store_.KillSession(TokenHash(Text(d, "token")), clock_.NowMs(), settings_.tokenIdleMs);
  ordered_json answer;
  answer["tokenStatus"] = killed ? "ok" : "noaction";
  return answer;
}

ordered_json PortalService::Login(const json& d) {
  ordered_json fail;
  fail["status"] = "fail";
  // The session is looked up before any hashing, so a dead token is refused without waiting for a
  // hasher slot.
  std::optional<Session> session = LiveSession(d);
  const std::string& password = Text(d, "password");
  if (!session) {
    fail["code"] = kDeadToken;
    return fail;
  }
  // The store's lock is released once the user is returned, so the slow password check does not
  // hold up other requests to the store.
  std::optional<User> user = store_.FindUser(Text(d, "login"));
  bool accepted = false;
  if (user) {
    accepted = hasher_.Verify(user->passwordHash, password);
  } else {
    hasher_.VerifyNothing(password);
  }
  if (!accepted) {
    // One answer for an unknown user and a wrong password: the answer does
    // not tell which user names exist.
    fail["code"] = "wrong login or password";
    return fail;
  }
  // A second login on the same token replaces its user while token and ticket stay the same. A
  // failed login never gets here and leaves the earlier user bound.
  store_.BindUser(TokenHash(Text(d, "token")), user->id);
  return Ok();
}

ordered_json PortalService::GetAppConfig(const json& d) {
  std::optional<Session> session = LiveSession(d);
  if (!session) return Refuse(kDeadToken);
  std::optional<Application> app = store_.FindApplication(session->appUuid);
  if (!app) return Refuse(kDeadToken);
  // A session without a login, or whose user is no longer found, yields the guest values below:
  // empty nick and gender, logged "false" and id 0.
  std::optional<User> user = session->userId ? store_.FindUserById(*session->userId) : std::nullopt;

  ordered_json answer = Ok();
  answer["integrativeContainer"]["urnServiceUrl"] = app->urnServiceUrl;
  answer["flashvars"]["token"] = Text(d, "token");
  // The client must mix this ticket into the signature of its counter increments.
  answer["flashvars"]["sessionTicket"] = session->ticket;
  answer["unity"]["appUrnPath"] = app->appUrnPath;
  answer["application"]["name"] = app->name;
  answer["application"]["version"] = app->version;
  answer["application"]["saveStateEnabled"] = app->saveStateEnabled;
  answer["application"]["saveScoreEnabled"] = app->saveScoreEnabled;
  answer["application"]["saveStateMaxSlots"] = app->maxSlots;
  answer["player"]["nick"] = user ? user->name : "";
  answer["player"]["gender"] = user ? user->gender : "";
  // The flag goes out as a text, not as a JSON boolean.
  answer["player"]["logged"] = user ? "true" : "false";
  answer["player"]["id"] = user ? static_cast<int32_t>(user->id) : 0;
  return answer;
}

ordered_json PortalService::GetServerStatus(const json& d) {
  if (!LiveSession(d)) return Refuse(kDeadToken);
  ordered_json answer = Ok();
  answer["now"] = clock_.NowMs();
  return answer;
}

ordered_json PortalService::GetAppStates(const json& d) {
  std::optional<Session> session = LiveSession(d);
  if (!session) return Refuse(kDeadToken);
  if (!session->userId) return Refuse(kNoUser);
  ordered_json answer = Ok();
  // Created before the loop, so a player without saves gets an empty array and not an absent
  // member.
  answer["slots"] = ordered_json::array();
  for (const SlotInfo& slot : store_.Slots(*session->userId, session->appUuid)) {
    ordered_json entry;
    entry["slotNumber"] = slot.slot;
    entry["metadata"] = slot.metadata;
    answer["slots"].push_back(std::move(entry));
  }
  return answer;
}

namespace {

// The refusal for a slot operation, or empty when it may go ahead.
std::optional<ordered_json> SlotRefusal(const std::optional<Session>& session,
                                        const std::optional<Application>& app, int32_t slot) {
  // These tests come first because the range check reads `app`, and callers use session, user and
  // application unchecked once no refusal comes back.
  if (!session || !app) return Refuse(kDeadToken);
  if (!session->userId) return Refuse(kNoUser);
  // With maxSlots 3, slots 0, 1 and 2 pass and 3 is refused.
  if (slot < 0 || slot >= app->maxSlots) {
    return Refuse("slot " + std::to_string(slot) + " is out of range 0.." + std::to_string(app->maxSlots - 1));
  }
  return std::nullopt;
}

}  // namespace

ordered_json PortalService::SaveAppState(const json& d) {
  std::optional<Session> session = LiveSession(d);
  std::optional<Application> app = session ? store_.FindApplication(session->appUuid) : std::nullopt;
  int32_t slot = Int(d, "slotNumber");
  if (auto refusal = SlotRefusal(session, app, slot)) return *refusal;
  // Only saving obeys this switch: LoadAppState and RemoveAppState still work on earlier saves
  // when it is off.
  if (!app->saveStateEnabled) return Refuse("saving states is switched off for this application");
  std::vector<NamedState> states;
  for (const json& s : d.at("data")) states.push_back({Text(s, "name"), Text(s, "state")});
  // The save replaces the whole slot, so a state name that is not in this request is gone
  // afterwards.
  store_.SaveSlot(*session->userId, session->appUuid, slot, Text(d, "metaData"), states);
  return Ok();
}

ordered_json PortalService::LoadAppState(const json& d) {
  std::optional<Session> session = LiveSession(d);
  std::optional<Application> app = session ? store_.FindApplication(session->appUuid) : std::nullopt;
  int32_t slot = Int(d, "slotNumber");
  if (auto refusal = SlotRefusal(session, app, slot)) return *refusal;
  // A slot never saved, a name not in the slot and a state saved as empty text all give the same
  // answer: status ok with an empty state.
  std::optional<std::string> state =
      store_.LoadState(*session->userId, session->appUuid, slot, Text(d, "resourceName"));
  ordered_json answer = Ok();
  // The state goes back Base64-encoded; one never saved is the empty text.
  answer["state"] = state ? EncodeBase64(*state) : "";
  return answer;
}

ordered_json PortalService::RemoveAppState(const json& d) {
  std::optional<Session> session = LiveSession(d);
  std::optional<Application> app = session ? store_.FindApplication(session->appUuid) : std::nullopt;
  int32_t slot = Int(d, "slotNumber");
  if (auto refusal = SlotRefusal(session, app, slot)) return *refusal;
  // Removing an empty slot is answered ok as well, since the store does not report whether a row
  // went away.
  store_.RemoveSlot(*session->userId, session->appUuid, slot);
  return Ok();
}

ordered_json PortalService::GetRanking(const json& d) {
  std::optional<Session> session = LiveSession(d);
  // A live token is enough here; the ranking can be read without a login.
  if (!session) return Refuse(kDeadToken);
  ordered_json answer = Ok();
  answer["ranking"] = ordered_json::array();
  for (const RankEntry& e : store_.Ranking(session->appUuid, kRanksPerBoard)) {
    ordered_json entry;
    entry["slotNumber"] = e.board;
    entry["rank"] = e.rank;
    entry["nick"] = e.nick;
    entry["score"] = e.score;
    answer["ranking"].push_back(std::move(entry));
  }
  return answer;
}

ordered_json PortalService::SaveRank(const json& d) {
  std::optional<Session> session = LiveSession(d);
  std::optional<Application> app = session ? store_.FindApplication(session->appUuid) : std::nullopt;
  int32_t board = Int(d, "slotNumber");
  // Boards share the range and the refusal texts of save slots, so an application with maxSlots 3
  // has boards 0 to 2.
  if (auto refusal = SlotRefusal(session, app, board)) return *refusal;
  if (!app->saveScoreEnabled) return Refuse("saving scores is switched off for this application");
  // The store keeps the player's best score and ranks by it, so a worse score than before does not
  // lower the player.
  int32_t rank = store_.SaveRank(session->appUuid, board, *session->userId, Int(d, "score"), clock_.NowMs());
  ordered_json answer = Ok();
  answer["credit"] = rank;  // the player's rank on that board after this score
  return answer;
}

ordered_json PortalService::GetCounter(const json& d) {
  std::optional<Session> session = LiveSession(d);
  if (!session) return Refuse(kDeadToken);
  const std::string& key = Text(d, "key");
  ordered_json answer = Ok();
  answer["key"] = key;
  // Counters belong to the application, not to a user, and a key never incremented reads as 0.
  answer["count"] = store_.Counter(session->appUuid, key);
  return answer;
}

ordered_json PortalService::IncrementCounter(const json& d) {
  std::optional<Session> session = LiveSession(d);
  if (!session) return Refuse(kDeadToken);
  int32_t increment = Int(d, "increment");
  // The expected value uses this session's own ticket, so a client must have read it with this
  // token. The test precedes the store call, so a refused request changes no counter.
  if (Int(d, "signature") != CounterSignature(settings_.planck, session->ticket, increment)) {
    return Refuse("the signature does not match this session");
  }
  const std::string& key = Text(d, "key");
  std::optional<int32_t> count = store_.IncrementCounter(session->appUuid, key, increment);
  if (!count) return Refuse("the counter would leave the 32-bit range");
  ordered_json answer = Ok();
  answer["code"] = "counted";
  answer["key"] = key;
  answer["count"] = *count;
  return answer;
}

}  // namespace hopsa::portalsim
