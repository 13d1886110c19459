// The app config, server status, saved-state, ranking and metric services
// against the local portal: their OK and ERROR paths, what they publish and
// the edge cases of their answers (scripted through the simulator).
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>

#include "network/PortalFixture.h"
#include "template/network/Coder.h"

namespace hopsa::test {
namespace {

using namespace network;

// Splices the text in unquoted as the one data record of a single body, so it must itself be valid
// JSON. Envelope("{}") gives {"version":3,"headers":[],"bodies":[{"data":[{}]}]}.
std::string Envelope(const std::string& data) { return R"({"version":3,"headers":[],"bodies":[{"data":[)" + data + "]}]}"; }

class AppServicesTest : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    StartClient();
  }
};

TEST_F(AppServicesTest, GetAppConfigStoresTheTicketAndPublishesTheAnswer) {
  const std::string token = LoggedInToken();
  // Differs from the token passed to the call, so the checks below can tell whether the answer's
  // token replaced the client's own.
  RestAPI::SetToken("the client's own token");
  int32_t ticketSeenByListener = 0;
  Catch<events::AppConfig_GetAppConfigEvent> c(AppConfig_GetAppConfig::kType);
  // Reads the client's ticket while the event is being delivered, which proves that it is stored
  // before publishing: a listener may make a signed call at once. The starting 0 cannot pass for
  // the answer's ticket, which is checked to be non-zero.
  c.during = [&](const auto&) { ticketSeenByListener = RestAPI::SessionTicket; };
  RestAPI::appConfigService->GetAppConfig(token);
  ASSERT_TRUE(StepUntil([&] { return !c.got.empty(); }));
  const auto& r = c.got.front();
  SecretNumber(r.sessionTicket);

  EXPECT_EQ(r.eventStatus, Status::OK);
  EXPECT_EQ(r.status, "ok");
  EXPECT_NE(r.sessionTicket, 0);
  EXPECT_EQ(RestAPI::SessionTicket, r.sessionTicket);
  EXPECT_EQ(ticketSeenByListener, r.sessionTicket);
  EXPECT_EQ(r.token, token);                                // passed on ...
  EXPECT_EQ(RestAPI::Token(), "the client's own token");  // ... not taken
  EXPECT_TRUE(r.playerLogged);
  EXPECT_EQ(r.playerName, sim().demoUser);
  EXPECT_TRUE(r.applicationName.has_value());
  EXPECT_EQ(r.config, sim().LastRecord("getAppConfig").response);  // byte for byte, envelope included
  EXPECT_EQ(r.code, 200);
}

TEST_F(AppServicesTest, GetAppConfigReadsPlayerLoggedWordsAndRefusesOthers) {
  struct Case {
    const char* player;
    std::optional<bool> logged;  // nothing: unreadable, published as HTTP_ERROR
  };
  // Case and surrounding blanks do not matter, so "True" and " false " are read as words. A
  // missing "logged" counts as false, but a present value that is neither word makes the whole
  // answer unreadable.
  const Case cases[] = {
      {R"({"logged":"True","nick":"Pavla"})", true}, {R"({"logged":" false "})", false}, {R"({})", false},
      {R"({"logged":"1"})", std::nullopt},           {R"({"logged":"yes"})", std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.player);
    // Neither 0 nor the scripted 4242, so both outcomes show: an accepted answer changes it to
    // 4242, a refused one leaves 7.
    RestAPI::SessionTicket = 7;
    // Without this, a warning from an earlier case could satisfy the log check of a later one.
    log->Clear();
    const std::string body =
        Envelope(R"({"status":"ok","flashvars":{"token":"t","sessionTicket":4242},"player":)" + std::string(k.player) + "}");
    ASSERT_TRUE(sim().Answer("getAppConfig", body));
    Catch<events::AppConfig_GetAppConfigEvent> c(AppConfig_GetAppConfig::kType);
    RestAPI::appConfigService->GetAppConfig(std::string("t"));
    ASSERT_TRUE(Settle());
    if (!k.logged) {
      ASSERT_EQ(c.got.size(), 1u);
      EXPECT_EQ(c.got[0].eventStatus, Status::HTTP_ERROR);
      EXPECT_TRUE(log->Has(LogLevel::Warning,
                           "GetAppConfig error, unreadable answer: player.logged is neither true nor false"))
          << log->All();
      EXPECT_EQ(RestAPI::SessionTicket, 7) << "a refused answer changes nothing";
      continue;
    }
    ASSERT_EQ(c.got.size(), 1u);
    EXPECT_EQ(c.got[0].playerLogged, *k.logged);
    EXPECT_EQ(c.got[0].config, body);
    EXPECT_EQ(RestAPI::SessionTicket, 4242);
    // A missing nick or gender is published as the empty text.
    EXPECT_EQ(c.got[0].playerGender, "");
    // Holds even for the case without a nick: the value is present but empty, unlike after an
    // ERROR answer, where it is absent.
    EXPECT_TRUE(c.got[0].playerName.has_value());
  }
}

TEST_F(AppServicesTest, GetAppConfigErrorPublishesTheStatusOnlyAndKeepsTheTicket) {
  // The event's own ticket falls back to 0 on an error while the client's stays, so the starting
  // value must not be 0 or the two could not be told apart.
  RestAPI::SessionTicket = 99;
  auto r = Await<AppConfig_GetAppConfig>([] { RestAPI::appConfigService->GetAppConfig(std::string("dead token")); });
  EXPECT_EQ(r.eventStatus, Status::ERROR);
  EXPECT_EQ(r.status, "ERROR");
  EXPECT_FALSE(r.config.has_value());
  EXPECT_FALSE(r.playerName.has_value());
  EXPECT_EQ(r.sessionTicket, 0);
  EXPECT_EQ(RestAPI::SessionTicket, 99);
}

TEST_F(AppServicesTest, ResponseConfigReadsOneDataRecordWithoutTheEnvelope) {
  // Parses the text directly, with no request made. The unknown "extra" member is ignored whatever
  // its shape, a missing status stays absent and a negative ticket is accepted as it is.
  auto d = AppConfig_GetAppConfig::ResponseConfig(
      R"({"player":{"logged":"true","nick":"Pavla"},"flashvars":{"sessionTicket":-5},"extra":[1,{"a":null}]})");
  EXPECT_EQ(d.player.logged, "true");
  EXPECT_EQ(d.player.nick, "Pavla");
  EXPECT_EQ(d.flashvars.sessionTicket, -5);
  EXPECT_FALSE(d.status.has_value());
  // Parsing alone has no side effect on the session: the -5 stays in the returned record, and
  // storing it is left to the handling of a real answer.
  EXPECT_EQ(RestAPI::SessionTicket, 0);
}

TEST_F(AppServicesTest, GetServerStatusGivesTheServersClockInLocalTime) {
  const std::string token = NewToken();
  auto live = Await<ServerStatus_GetServerStatus>([&] { RestAPI::serverStatusService->GetServerStatus(token); });
  EXPECT_EQ(live.eventStatus, Status::OK);
  // A lower bound in November 2023 that also checks the unit: the same clock in seconds would be
  // about 1700000000 and fail here.
  EXPECT_GT(live.milliseconds, 1700000000000LL);
  EXPECT_EQ(live.dateTime.unixMillis, live.milliseconds);

  // now 0, on a device one hour east of UTC.
  const char* oldTz = std::getenv("TZ");
  // The text is copied because the pointer from getenv may become invalid once setenv changes the
  // variable. An absent value records that TZ was unset, which is not the same as empty.
  const std::optional<std::string> savedTz = oldTz ? std::optional<std::string>(oldTz) : std::nullopt;
  ::setenv("TZ", "UTC-1", 1);
  ::tzset();
  ASSERT_TRUE(sim().Answer("getServerStatus", Envelope(R"({"status":"ok","now":0})")));
  auto epoch = Await<ServerStatus_GetServerStatus>([&] { RestAPI::serverStatusService->GetServerStatus(token); });
  // The zone is process-wide, so it is put back before the results are checked. The tzset that
  // follows makes the C library read the restored value.
  if (savedTz) ::setenv("TZ", savedTz->c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
  EXPECT_EQ(epoch.eventStatus, Status::OK);
  EXPECT_EQ(epoch.milliseconds, 0);
  // In a POSIX TZ text the sign counts westwards, so "UTC-1" lies one hour east: instant 0 becomes
  // 01:00 on 1 January 1970, with an offset of +60 minutes.
  const LocalDateTime& t = epoch.dateTime;
  EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
            std::vector<int>({1970, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(t.utcOffsetMinutes, 60);

  // Beyond the year 9999 the answer is refused.
  ASSERT_TRUE(sim().Answer("getServerStatus", Envelope(R"({"status":"ok","now":253402300800000})")));
  // The scripted 253402300800000 is midnight UTC on 1 January 10000, the first millisecond after
  // the year 9999.
  Catch<events::ServerStatus_GetServerStatusEvent> c(ServerStatus_GetServerStatus::kType);
  RestAPI::serverStatusService->GetServerStatus(token);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(c.got.size(), 1u);
  EXPECT_EQ(c.got[0].eventStatus, Status::HTTP_ERROR);
  EXPECT_TRUE(log->Contains("GetServerStatus error, unreadable answer: now lies outside the years 1 to 9999"));
}

TEST_F(AppServicesTest, SavedStatesGoRoundTripAndListWithTheirMetadata) {
  const std::string token = LoggedInToken();
  // Quotes, a backslash, a line break and a two-byte UTF-8 letter: characters that would be
  // damaged if escaping or encoding went wrong on either leg of the trip.
  const std::string state = "abc \"ř\" \\ \n end";
  auto saved = Await<AppState_SaveAppState>([&] {
    // The state is stored under the slot number and the name "progress" together; the load below
    // has to give the same pair.
    RestAPI::appStateService->SaveAppState(1, std::string("meta one"), data::StateData{"progress", state}, token);
  });
  EXPECT_EQ(saved.eventStatus, Status::OK);

  auto loaded = Await<AppState_LoadAppState>(
      [&] { RestAPI::appStateService->LoadAppState(1, std::string("progress"), token); });
  EXPECT_EQ(loaded.eventStatus, Status::OK);
  EXPECT_EQ(loaded.state, state);

  auto listed = Await<AppState_GetAppStates>([&] { RestAPI::appStateService->GetAppStates(token); });
  EXPECT_EQ(listed.eventStatus, Status::OK);
  ASSERT_TRUE(listed.slots.has_value());
  bool found = false;
  // The && binds before |=, so one matching slot is enough and a later one cannot reset the
  // result. Other slots may be listed too, so their number is not checked.
  for (const auto& slot : *listed.slots) found |= slot.slotNumber == 1 && slot.metadata == "meta one";
  EXPECT_TRUE(found);

  auto removed = Await<AppState_RemoveAppState>([&] { RestAPI::appStateService->RemoveAppState(1, token); });
  EXPECT_EQ(removed.eventStatus, Status::OK);
  // Removing again: the client cannot tell whether the slot existed.
  removed = Await<AppState_RemoveAppState>([&] { RestAPI::appStateService->RemoveAppState(1, token); });
  EXPECT_EQ(removed.eventStatus, Status::OK);

  // Without a login the server refuses.
  auto refused = Await<AppState_LoadAppState>(
      [&] { RestAPI::appStateService->LoadAppState(0, std::string("progress"), NewToken()); });
  EXPECT_EQ(refused.eventStatus, Status::ERROR);
  EXPECT_EQ(refused.status, "ERROR");
  EXPECT_FALSE(refused.state.has_value());
}

TEST_F(AppServicesTest, SlotAnswersAsTheyCome) {
  struct Case {
    const char* data;
    Status status;
    std::optional<size_t> slots;  // nothing: absent
  };
  // The comparison with "ERROR" is exact, so lower-case "error" still counts as OK and its slots
  // are published. With "ERROR" the slots are dropped even though the answer carries them. An
  // empty list and a missing one stay distinct, and a slot without metadata is accepted.
  const Case lists[] = {
      {R"({"status":"ok","slots":[]})", Status::OK, 0},
      {R"({"status":"ok"})", Status::OK, std::nullopt},
      {R"({"status":"error","slots":[{"slotNumber":3,"metadata":"m"},{"slotNumber":4}]})", Status::OK, 2},
      {R"({"status":"ERROR","slots":[{"slotNumber":3}]})", Status::ERROR, std::nullopt},
  };
  for (const Case& k : lists) {
    SCOPED_TRACE(k.data);
    ASSERT_TRUE(sim().Answer("getAppStates", Envelope(k.data)));
    auto r = Await<AppState_GetAppStates>([] { RestAPI::appStateService->GetAppStates(std::string("t")); });
    EXPECT_EQ(r.eventStatus, k.status);
    EXPECT_EQ(r.slots.has_value(), k.slots.has_value());
    // The check above does not stop the test, so both sides are tested before either is
    // dereferenced.
    if (k.slots && r.slots) {
      EXPECT_EQ(r.slots->size(), *k.slots);
    }
  }

  struct StateCase {
    const char* data;
    std::optional<std::string> state;  // nothing: absent
  };
  // The state travels as Base64: "YWJj" decodes to "abc". The \r\n in the raw literal is a JSON
  // escape, so the decoder meets real line breaks and blanks and must skip them. An empty text is
  // a present, empty state, not an absent one.
  const StateCase states[] = {
      {R"({"status":"ok","state":"YWJj"})", "abc"},
      {R"({"status":"ok","state":" YW\r\nJj "})", "abc"},
      {R"({"status":"ok","state":""})", ""},
      {R"({"status":"ok"})", std::nullopt},
  };
  for (const StateCase& k : states) {
    SCOPED_TRACE(k.data);
    ASSERT_TRUE(sim().Answer("loadAppState", Envelope(k.data)));
    auto r = Await<AppState_LoadAppState>(
        [] { RestAPI::appStateService->LoadAppState(0, std::string("n"), std::string("t")); });
    EXPECT_EQ(r.eventStatus, Status::OK);
    EXPECT_EQ(r.state, k.state);
  }

  // A state that is not Base64 is unreadable: published as an HTTP error.
  for (const char* bad : {R"({"status":"ok","state":"YW*j"})", R"({"status":"ok","state":"YWJ"})"}) {
    // "YW*j" has a character outside the Base64 alphabet; "YWJ" has three characters and no
    // padding, so it is not a whole group of four.
    SCOPED_TRACE(bad);
    log->Clear();
    ASSERT_TRUE(sim().Answer("loadAppState", Envelope(bad)));
    Catch<events::AppState_LoadAppStateEvent> c(AppState_LoadAppState::kType);
    RestAPI::appStateService->LoadAppState(0, std::string("n"), std::string("t"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(c.got.size(), 1u);
    EXPECT_EQ(c.got[0].eventStatus, Status::HTTP_ERROR);
    EXPECT_EQ(c.got[0].state, std::nullopt);
    EXPECT_TRUE(log->Contains("LoadAppState error, unreadable answer: ")) << log->All();
  }
}

TEST_F(AppServicesTest, RankingAndCounters) {
  const std::string token = LoggedInToken();
  auto ranking = Await<Ranking_GetRanking>([&] { RestAPI::rankingService->GetRanking(token); });
  EXPECT_EQ(ranking.eventStatus, Status::OK);
  EXPECT_EQ(ranking.status, "ok");

  auto rank = Await<Ranking_SaveRank>([&] { RestAPI::rankingService->SaveRank(2, 150, token); });
  EXPECT_EQ(rank.eventStatus, Status::OK);
  EXPECT_GE(rank.credit, 1);
  auto refused = Await<Ranking_SaveRank>([&] { RestAPI::rankingService->SaveRank(2, 150, std::string("dead")); });
  EXPECT_EQ(refused.eventStatus, Status::ERROR);
  // A refused call publishes the default credit, so a listener must look at the status before it
  // trusts the number.
  EXPECT_EQ(refused.credit, 0);

  auto counter = Await<Metric_GetCounter>([&] { RestAPI::metricService->GetCounter(std::string("visits"), token); });
  EXPECT_EQ(counter.eventStatus, Status::OK);
  EXPECT_EQ(counter.key, "visits");

  // The key published is the server's, absent when it sends none.
  ASSERT_TRUE(sim().Answer("getCounter", Envelope(R"({"status":"ok","count":12})")));
  // Asks for "asked" while the scripted answer names no key: were the request's key echoed, the
  // event would carry it.
  counter = Await<Metric_GetCounter>([&] { RestAPI::metricService->GetCounter(std::string("asked"), token); });
  EXPECT_EQ(counter.eventStatus, Status::OK);
  EXPECT_FALSE(counter.key.has_value());
  EXPECT_EQ(counter.count, 12);
  ASSERT_TRUE(sim().Answer("getCounter", Envelope(R"({"status":"ERROR","key":"k","count":12})")));
  // This answer does carry a key and a count of 12; both are discarded because the status is
  // "ERROR".
  counter = Await<Metric_GetCounter>([&] { RestAPI::metricService->GetCounter(std::string("asked"), token); });
  EXPECT_EQ(counter.eventStatus, Status::ERROR);
  EXPECT_FALSE(counter.key.has_value());
  EXPECT_EQ(counter.count, 0);

  // Only status "ERROR" decides; the answer's code is traced, whatever it says.
  ASSERT_TRUE(sim().Answer("incrementCounter", Envelope(R"({"status":"ok","code":"ERROR"})")));
  auto inc = Await<Metric_IncrementCounter>(
      [&] { RestAPI::metricService->IncrementCounter(std::string("visits"), 1, token); });
  EXPECT_EQ(inc.eventStatus, Status::OK);
  EXPECT_TRUE(log->Has(LogLevel::Info, "Metric: IncrementCounter code: ERROR")) << log->All();
}

// The signature is (planck XOR session ticket) + increment in 32-bit arithmetic. The test takes it
// apart: first without a ticket, then with a ticket and increment 0, and last with an increment
// that overflows.
TEST_F(AppServicesTest, IncrementSignatureFollowsTheSessionTicketAndWrapsAround) {
  const std::string token = LoggedInToken();
  const int32_t planck = SimConfig().planck;
  // Gives each run within one process a key of its own, so that a repeated run does not meet the
  // counter left by the one before.
  static int run = 0;
  const std::string key = "wrap-" + std::to_string(++run);
  // Takes the signature from the request the simulator recorded, so the checks cover what was
  // really sent rather than what the client would compute.
  auto lastSignature = [&] {
    nlohmann::json request = nlohmann::json::parse(sim().LastRecord("incrementCounter").request);
    return request["bodies"][0]["data"][0]["signature"].get<int32_t>();
  };

  // Before any app config the ticket is 0: the server refuses the signature.
  auto before = Await<Metric_IncrementCounter>(
      [&] { RestAPI::metricService->IncrementCounter(key, 0, token); });
  EXPECT_EQ(before.eventStatus, Status::ERROR);
  EXPECT_EQ(lastSignature(), planck);  // increment 0: planck XOR 0
  SecretNumber(lastSignature());

  // An OK answer stores the ticket in RestAPI::SessionTicket, from which the next increments are
  // signed; the same call with increment 0 then succeeds.
  auto config = Await<AppConfig_GetAppConfig>([&] { RestAPI::appConfigService->GetAppConfig(token); });
  ASSERT_EQ(config.eventStatus, Status::OK);
  const int32_t ticket = RestAPI::SessionTicket;
  const int32_t mixed = planck ^ ticket;
  SecretNumber(ticket);
  SecretNumber(mixed);

  auto zero = Await<Metric_IncrementCounter>(
      [&] { RestAPI::metricService->IncrementCounter(key, 0, token); });
  EXPECT_EQ(zero.eventStatus, Status::OK);
  // With increment 0 the sum adds nothing, so the sent value is the bare XOR.
  EXPECT_EQ(lastSignature(), mixed);

  // An increment that carries the sum past the 32-bit range wraps around,
  // and the server accepts it.
  const int32_t increment = mixed >= 0 ? INT32_MAX - mixed + 1 : INT32_MIN - mixed - 1;
  // Added as unsigned because signed overflow is undefined in C++. With mixed 1000 the increment
  // is 2147482648 and the sum 2147483648 wraps to -2147483648; with mixed -1000 it is -2147482649
  // and the sum wraps to 2147483647.
  const int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(mixed) + static_cast<uint32_t>(increment));
  // Ties the test's own arithmetic to the client's function, so a difference shows here before
  // anything is sent.
  ASSERT_EQ(wrapped, Metric::Signature(planck, ticket, increment));
  // The opposite sign proves that the sum really left the range; otherwise the test could pass
  // without wrapping.
  ASSERT_TRUE(mixed >= 0 ? wrapped < 0 : wrapped > 0);
  SecretNumber(wrapped);
  auto wrap = Await<Metric_IncrementCounter>(
      [&] { RestAPI::metricService->IncrementCounter(key, increment, token); });
  EXPECT_EQ(wrap.eventStatus, Status::OK);
  EXPECT_EQ(lastSignature(), wrapped);
}

}  // namespace
}  // namespace hopsa::test
