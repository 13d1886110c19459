// The service client core: Init, the service address, switched-off network
// services, and the request texts the portal relies on, byte for byte (as
// written and as the local portal recorded them).
#include <span>

#include "network/PortalFixture.h"

namespace hopsa::test {
namespace {

using namespace network;
using events::RestAPIEvent;

class RestAPITest : public PortalTest {};

TEST_F(RestAPITest, InitWithAValidUuidCreatesTheSixServicesBeforeAnnouncing) {
  bool servicesAtInit = false;
  // CreateClient leaves Init to the test, so the listener can be registered before the
  // announcement goes out.
  RestAPI& api = CreateClient();
  Catch<RestAPIEvent> c(RestAPIEvent::Type::INIT);
  // The flag is taken inside the listener. Checked after Init, the services would be there even if
  // they were created after the announcement.
  c.during = [&](const auto&) {
    servicesAtInit = RestAPI::tokenService && RestAPI::appConfigService && RestAPI::serverStatusService &&
                     RestAPI::appStateService && RestAPI::rankingService && RestAPI::metricService;
  };
  api.Init();
  ASSERT_EQ(c.got.size(), 1u);
  EXPECT_EQ(c.got[0].eventStatus, events::SimpleStatus::OK);
  EXPECT_TRUE(servicesAtInit);
  EXPECT_EQ(Zubrak::restApi.get(), &api);
  EXPECT_EQ(RestAPI::tokenService->serviceName(), "Token");
  // The services are attached to the client's own game object, not to objects of their own.
  EXPECT_EQ(&RestAPI::metricService->gameObject(), &api.gameObject());
  EXPECT_EQ(RestAPI::Uuid(), SimConfig().applicationUuid);
}

TEST_F(RestAPITest, InitWithABadUuidAnnouncesErrorAndCreatesNoService) {
  // The bad value has to be current before the client is created, and Init is what checks it.
  PortalConfig config = SimConfig();
  config.applicationUuid = "bfc16a7fdb9b4c68ac2b958b65939031";  // no hyphens
  PortalConfig::SetCurrent(config);
  RestAPI& api = CreateClient();
  Catch<RestAPIEvent> c(RestAPIEvent::Type::INIT);
  api.Init();
  ASSERT_EQ(c.got.size(), 1u);
  EXPECT_EQ(c.got[0].eventStatus, events::SimpleStatus::ERROR);
  EXPECT_TRUE(log->Has(LogLevel::Warning, "UUID is not valid!"));
  // The disjunction is false only if none of the six exists, so a half-finished set would fail
  // too.
  EXPECT_FALSE(RestAPI::tokenService || RestAPI::appConfigService || RestAPI::serverStatusService ||
               RestAPI::appStateService || RestAPI::rankingService || RestAPI::metricService);
}

TEST_F(RestAPITest, UrlHasAFormPerPlatformAndAHostPerServer) {
  PortalConfig config = SimConfig();
  config.productionHost = "portal.example:443";
  config.testHost = "test.portal.example";
  struct Case {
    Zubrak::TargetPlatform platform;
    // In the rows with a known platform the two servers differ, so a URL built from the wrong one
    // shows up as the wrong host.
    RestAPI::TargetServer mobile, webgl;
    const char* url;
  };
  using P = Zubrak::TargetPlatform;
  using S = RestAPI::TargetServer;
  const Case cases[] = {
      {P::MOBILE, S::PRODUCTION, S::TEST, "https://portal.example:443/rest/{0}/amfJson"},
      {P::MOBILE, S::TEST, S::PRODUCTION, "https://test.portal.example/rest/{0}/amfJson"},
      {P::WEBGL, S::TEST, S::PRODUCTION, "//portal.example:443/rest/{0}/amfJson"},
      {P::WEBGL, S::PRODUCTION, S::TEST, "//test.portal.example/rest/{0}/amfJson"},
      {P::MOBILE, static_cast<S>(7), S::TEST, ""},
      {static_cast<P>(5), S::PRODUCTION, S::PRODUCTION, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.url);
    config.platform = k.platform;
    PortalConfig::SetCurrent(config);
    // Each case starts from fresh static state and a new client, so no server choice carries over
    // from the row before.
    RestAPI::ResetStaticState();
    WirePortal({.client = [&](RestAPI& r) { r.serverMobileEditor = k.mobile; }, .adopt = true});
    RestAPI::instance->Init();
    // The mobile server goes in as an editor value before Init, the WebGL one straight into the
    // static afterwards; Url picks up both.
    RestAPI::ServerWebGL = k.webgl;
    EXPECT_EQ(RestAPI::Url(), k.url);
  }
}

TEST_F(RestAPITest, SwitchedOffServicesSendNothingAndLogTheirLine) {
  // Init still creates the services when the network is off. Refusing is left to the single calls,
  // which is why the tokenService can be used below.
  StartClient(Zubrak::NetworkServicesStatus::DISABLED);
  ASSERT_TRUE(RestAPI::tokenService);
  // Two channels stand in for the rest: one of the token service, one of the metric service.
  Catch<events::Token_CreateTokenEvent> created(Token_CreateToken::kType);
  Catch<events::Metric_IncrementCounterEvent> incremented(Metric_IncrementCounter::kType);
  const std::string t = "token";
  RestAPI::tokenService->CreateToken(RestAPI::Uuid());
  RestAPI::tokenService->GetStatus(t);
  RestAPI::tokenService->KillToken(t);
  RestAPI::tokenService->Login({"user", "password"}, t);
  RestAPI::appConfigService->GetAppConfig(t);
  RestAPI::serverStatusService->GetServerStatus(t);
  RestAPI::appStateService->GetAppStates(t);
  RestAPI::appStateService->SaveAppState(0, std::string("m"), data::StateData{"n", "s"}, t);
  RestAPI::appStateService->LoadAppState(0, std::string("n"), t);
  RestAPI::appStateService->RemoveAppState(0, t);
  RestAPI::rankingService->GetRanking(t);
  RestAPI::rankingService->SaveRank(2, 150, t);
  RestAPI::metricService->GetCounter(std::string("k"), t);
  RestAPI::metricService->IncrementCounter(std::string("k"), 5, t);
  // Checked before any frame runs, since a transfer that had started and finished would leave zero
  // as well. The frames after it give a delayed publication the chance to appear.
  EXPECT_EQ(http->InFlight(), 0u);
  backend.StepFrames(3);

  std::vector<std::string> lines;
  for (const LogEntry& e : log->Entries()) {
    EXPECT_EQ(e.level, LogLevel::Error);
    lines.push_back(e.text);
  }
  // The whole list is compared, so the order must follow the calls and no other line may appear,
  // not even from the client's start. The four token calls have a wording of their own; the other
  // ten share the second one.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "CreateToken error, Server communication is disabled!",
                       "GetStatus error, Server communication is disabled!",
                       "KillToken error, Server communication is disabled!",
                       "Login error, Server communication is disabled!",
                       "GetAppConfig error, network services disabled!",
                       "GetServerStatus error, network services disabled!",
                       "GetAppStates error, network services disabled!",
                       "SaveAppState error, network services disabled!",
                       "LoadAppState error, network services disabled!",
                       "RemoveAppState error, network services disabled!",
                       "GetRanking error, network services disabled!",
                       "SaveRank error, network services disabled!",
                       "GetCounter error, network services disabled!",
                       "IncrementCounter error, network services disabled!",
                   }));
  // A refused call publishes nothing on these channels, so a caller waiting there for an answer
  // would not get one.
  EXPECT_TRUE(created.got.empty());
  EXPECT_TRUE(incremented.got.empty());
}

TEST_F(RestAPITest, BeforeTheBootstrapStartsEveryCallIsRefused) {
  // ENABLED in its editor value, but not yet copied: the bootstrap has not run.
  WirePortal().gameObject().GetComponent<RestAPI>()->Init();
  // The service exists after Init even here; what is lacking is the copied setting, and the call
  // ends in the same refusal as with DISABLED.
  RestAPI::rankingService->GetRanking(std::string("t"));
  EXPECT_EQ(http->InFlight(), 0u);
  EXPECT_TRUE(log->Has(LogLevel::Error, "GetRanking error, network services disabled!"));
}

// The client alone, on settings given straight to it: the bootstrap's names
// read the same settings and reference, each writer changes only its own
// part, and every call reads the settings afresh.
TEST_F(RestAPITest, TheClientRunsAloneOnTheSettingsItIsGiven) {
  EXPECT_EQ(RestAPI::Settings().networkServices, NetworkServicesStatus::DISABLED);  // no bootstrap has run
  // No Zubrak object is made in this test, so its static names can only show what the client and
  // its settings supply.
  RestAPI& api = GameObject::Create("Client").AddComponent<RestAPI>();
  EXPECT_EQ(api.uuidEditor, SimConfig().applicationUuid);
  EXPECT_FALSE(Zubrak::restApi);
  // Configure takes a whole settings object, so the test starts from the current one and changes
  // two fields. Starting from an empty object would drop the values SetUp put there.
  ClientSettings settings = RestAPI::Settings();
  settings.platform = TargetPlatform::MOBILE;
  settings.networkServices = NetworkServicesStatus::ENABLED;
  RestAPI::Configure(settings);
  EXPECT_EQ(Zubrak::Platform(), Zubrak::TargetPlatform::MOBILE);
  EXPECT_EQ(Zubrak::NetworkServices(), Zubrak::NetworkServicesStatus::ENABLED);

  bool referencedAtInit = false;
  Catch<RestAPIEvent> init(RestAPIEvent::Type::INIT);
  // Looked at inside the listener: the reference must be in place by the time INIT is published,
  // not just when Init returns.
  init.during = [&](const auto&) { referencedAtInit = Zubrak::restApi.get() == &api; };
  api.Init();
  EXPECT_TRUE(referencedAtInit);
  EXPECT_FALSE(NewToken().empty());
  // The editor field mirrors the static token after a successful createToken.
  EXPECT_EQ(api.tokenEditor, RestAPI::Token());

  // The configuration's writer leaves the bootstrap's part as it was.
  PortalConfig other = SimConfig();
  other.productionHost = "portal.example";
  other.platform = Zubrak::TargetPlatform::WEBGL;  // an authored value of the bootstrap, not yet copied
  PortalConfig::SetCurrent(other);
  EXPECT_EQ(RestAPI::Url(), "https://portal.example/rest/{0}/amfJson");
  EXPECT_EQ(PortalConfig::Current().productionHost, "portal.example");

  // Switched off between two calls: the next call is refused.
  settings = RestAPI::Settings();
  settings.networkServices = NetworkServicesStatus::DISABLED;
  RestAPI::Configure(settings);
  RestAPI::rankingService->GetRanking(RestAPI::Token());
  EXPECT_EQ(http->InFlight(), 0u);
  EXPECT_TRUE(log->Has(LogLevel::Error, "GetRanking error, network services disabled!"));
}

// The request texts written out for the four examples, and as the local
// portal received them.
TEST_F(RestAPITest, RequestTextsAreExactlyTheExamples) {
  // These are compared as texts, not as parsed JSON, so the order of the fields and the absence of
  // spaces count. Fields left unset are written with their defaults.
  const std::string getRanking =
      R"({"version":3,"headers":[],"bodies":[{"targetURI":"getRanking","responseURI":"/1","data":[{"token":""}]}]})";
  const std::string createToken =
      R"({"version":3,"headers":[],"bodies":[{"targetURI":"createToken","responseURI":"/1","data":[{"appUuid":"","posterEnabled":false,"closeButtonEnabled":false,"controllerEnabled":false}]}]})";
  const std::string saveAppState =
      R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveAppState","responseURI":"/1","data":[{"token":"","slotNumber":0,"metaData":"metadata","data":[{"name":"state name","state":"abc"}]}]}]})";
  const std::string saveRank =
      R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveRank","responseURI":"/1","data":[{"token":"","slotNumber":2,"score":150,"time":0,"finished":false,"answer":"","level":0}]}]})";

  // Written: an absent text and the empty text alike.
  EXPECT_EQ(Ranking_GetRanking::Request({}), getRanking);
  // An optional without a value and one holding an empty string both come out as "token":"".
  EXPECT_EQ(Ranking_GetRanking::Request({std::string()}), getRanking);
  EXPECT_EQ(Token_CreateToken::Request({}), createToken);
  EXPECT_EQ(AppState_SaveAppState::Request({std::nullopt, 0, std::string("metadata"), {{"state name", "abc"}}}),
            saveAppState);
  // With nothing set, the list of states is written as [] and the slot as 0; no field is left out.
  EXPECT_EQ(AppState_SaveAppState::Request({}),
            R"({"version":3,"headers":[],"bodies":[{"targetURI":"saveAppState","responseURI":"/1","data":[{"token":"","slotNumber":0,"metaData":"","data":[]}]}]})");
  // Only two fields are set. The time 0, finished false, the empty answer and level 0 in the
  // expected text come from the defaults of RequestData.
  Ranking_SaveRank::RequestData rank;
  rank.slotNumber = 2;
  rank.score = 150;
  EXPECT_EQ(Ranking_SaveRank::Request(rank), saveRank);
  // The envelope written as records gives the same text.
  Ranking_GetRanking::ServerRequest envelope{3, {}, {{std::string("getRanking"), std::string("/1"), {{}}}}};
  EXPECT_EQ(json::WriteJson(envelope), getRanking);

  // Sent through each service and recorded by the portal.
  StartClient();
  // The same state is passed as a single value, a vector and a span; the three overloads must lead
  // to one and the same request text.
  const std::vector<data::StateData> one = {{"state name", "abc"}};
  const data::StateData array[] = {{"state name", "abc"}};
  // Absent and empty tokens are mixed on purpose: both must reach the portal as the empty text.
  const std::function<void()> sends[] = {
      [] { RestAPI::rankingService->GetRanking(std::nullopt); },
      [] { RestAPI::tokenService->CreateToken(std::string()); },
      [] { RestAPI::appStateService->SaveAppState(0, std::string("metadata"), data::StateData{"state name", "abc"}, std::nullopt); },
      [&] { RestAPI::appStateService->SaveAppState(0, std::string("metadata"), one, std::string()); },
      [&] { RestAPI::appStateService->SaveAppState(0, std::string("metadata"), std::span<const data::StateData>(array), std::nullopt); },
      [] { RestAPI::rankingService->SaveRank(2, 150, std::string()); },
  };
  // Matched to `sends` by index, so an entry added to one array needs its partner in the other.
  // The name selects the record, the pointer gives the expected text.
  const std::pair<const char*, const std::string*> expected[] = {
      {"getRanking", &getRanking},     {"createToken", &createToken}, {"saveAppState", &saveAppState},
      {"saveAppState", &saveAppState}, {"saveAppState", &saveAppState}, {"saveRank", &saveRank},
  };
  for (size_t i = 0; i < std::size(sends); ++i) {
    SCOPED_TRACE(i);
    sends[i]();
    // The exchange has to be over before the record is read. Only the request counts here, so the
    // answer's status is not looked at.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(sim().LastRecord(expected[i].first).request, *expected[i].second);
  }
}

TEST_F(RestAPITest, TextsAreEscapedAndOtherwiseSentAsTheyAre) {
  StartClient();
  const std::string key = "quote\" backslash\\ slash/ tab\t line\n cr\r bell\x07 unit\x1f del\x7f ž 🎵";
  // NewToken runs a complete Await of its own inside this one. That works because the outer
  // listener hears only the getCounter channel, and the counter request is sent once the token is
  // there.
  auto r = Await<Metric_GetCounter>([&] { RestAPI::metricService->GetCounter(key, NewToken()); });
  EXPECT_EQ(r.eventStatus, Status::OK);
  EXPECT_EQ(r.key, key);  // the simulator answers the key it read
  const std::string request = sim().LastRecord("getCounter").request;
  // The expected text is in two pieces because a raw literal cannot hold the \x7f escape; the
  // second piece is an ordinary literal that also closes the key's quote and the object.
  EXPECT_NE(request.find(R"("key":"quote\" backslash\\ slash/ tab\t line\n cr\r bell\u0007 unit\u001f del)"
                         "\x7f ž 🎵\"}"),
            std::string::npos)
      << request;
  // A byte sequence that is not UTF-8 goes out as U+FFFD.
  EXPECT_EQ(Metric_GetCounter::Request({std::string("t"), std::string("a\xff" "b\xe2\x82")}),
            R"({"version":3,"headers":[],"bodies":[{"targetURI":"getCounter","responseURI":"/1","data":[{"token":"t","key":"a)"
            "\xEF\xBF\xBD" "b" "\xEF\xBF\xBD" R"("}]}]})");
}

}  // namespace
}  // namespace hopsa::test
