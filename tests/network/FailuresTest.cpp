// Every operation's failure paths against the local portal: HTTP errors and
// transport failures publish with the client state kept (login logs out);
// answers that cannot be read are logged and publish HTTP_ERROR; two calls in
// flight are answered in the order their transfers finish.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <functional>

#include "network/PortalFixture.h"

namespace hopsa::test {
namespace {

using namespace network;

// What any channel published, in one shape.
struct Published {
  // The defaults match no expected failure: a count of 0, OK and code -1 remain when nothing was
  // published, so silence cannot pass for an error event.
  size_t count = 0;
  Status eventStatus = Status::OK;
  std::optional<std::string> status, error;
  int64_t code = -1;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  // The zeroed address leaves the port at 0, so bind lets the system choose a free one and
  // getsockname reads it back. The socket is never put into listening, and closing it leaves a
  // port that refuses connections.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot find a free port");
  ::close(fd);
  // The socket address holds the port in network byte order; it is converted because the caller
  // prints it as a decimal number.
  return ntohs(addr.sin_port);
}

// Lets one loop drive all the operations: Fourteen lists them, Probe reduces their different event
// types to Published, and the two session helpers set a known state before a call and check it
// afterwards.
class FailuresTest : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    StartClient();
  }

  // Runs one call of the operation and sums up what its channel published.
  template <class Op>
  Published Probe(const std::function<void()>& start) {
    // The catcher has to exist before the call starts, or an event published at once would be
    // missed.
    Catch<typename Op::Channel> c(Op::kType);
    start();
    // A fatal ASSERT cannot be used in a function that returns a value, so a failure is recorded
    // here and the summary is still returned.
    EXPECT_TRUE(Settle());
    Published p;
    p.count = c.got.size();
    // The fields come from the first event; a second one shows only in the count, which is why the
    // callers check that it is 1.
    if (!c.got.empty()) {
      p.eventStatus = c.got[0].eventStatus;
      p.status = c.got[0].status;
      p.error = c.got[0].error;
      p.code = c.got[0].code;
    }
    return p;
  }

  // The targetURI is also the name under which the simulator is told to fail the operation. The
  // fixture is passed to the call because the list is built in a static function, without an
  // object at hand.
  struct Operation {
    const char* targetURI;
    std::function<Published(FailuresTest&)> call;
  };
  // Each of the fourteen, called as a game calls it.
  static std::vector<Operation> Fourteen() {
    // The lambdas capture this by value, since they are called after this function has returned.
    auto t = std::string("some token");
    return {
        {"createToken", [](FailuresTest& f) { return f.Probe<Token_CreateToken>([] { RestAPI::tokenService->CreateToken(RestAPI::Uuid()); }); }},
        {"getStatus", [t](FailuresTest& f) { return f.Probe<Token_GetStatus>([t] { RestAPI::tokenService->GetStatus(t); }); }},
        {"killToken", [t](FailuresTest& f) { return f.Probe<Token_KillToken>([t] { RestAPI::tokenService->KillToken(t); }); }},
        {"login", [t](FailuresTest& f) { return f.Probe<Token_Login>([t] { RestAPI::tokenService->Login({"u", "p"}, t); }); }},
        {"getAppConfig", [t](FailuresTest& f) { return f.Probe<AppConfig_GetAppConfig>([t] { RestAPI::appConfigService->GetAppConfig(t); }); }},
        {"getServerStatus", [t](FailuresTest& f) { return f.Probe<ServerStatus_GetServerStatus>([t] { RestAPI::serverStatusService->GetServerStatus(t); }); }},
        {"getAppStates", [t](FailuresTest& f) { return f.Probe<AppState_GetAppStates>([t] { RestAPI::appStateService->GetAppStates(t); }); }},
        {"saveAppState", [t](FailuresTest& f) { return f.Probe<AppState_SaveAppState>([t] { RestAPI::appStateService->SaveAppState(0, std::string("m"), data::StateData{"n", "s"}, t); }); }},
        {"loadAppState", [t](FailuresTest& f) { return f.Probe<AppState_LoadAppState>([t] { RestAPI::appStateService->LoadAppState(0, std::string("n"), t); }); }},
        {"removeAppState", [t](FailuresTest& f) { return f.Probe<AppState_RemoveAppState>([t] { RestAPI::appStateService->RemoveAppState(0, t); }); }},
        {"getRanking", [t](FailuresTest& f) { return f.Probe<Ranking_GetRanking>([t] { RestAPI::rankingService->GetRanking(t); }); }},
        {"saveRank", [t](FailuresTest& f) { return f.Probe<Ranking_SaveRank>([t] { RestAPI::rankingService->SaveRank(2, 150, t); }); }},
        {"getCounter", [t](FailuresTest& f) { return f.Probe<Metric_GetCounter>([t] { RestAPI::metricService->GetCounter(std::string("k"), t); }); }},
        {"incrementCounter", [t](FailuresTest& f) { return f.Probe<Metric_IncrementCounter>([t] { RestAPI::metricService->IncrementCounter(std::string("k"), 5, t); }); }},
    };
  }

  // A session the failures must leave as it is (login excepted).
  void SetSession() {
    // Needed before each call and not once per test: a failed login clears the user and the logged
    // flag, which would spoil the checks for the operations after it.
    RestAPI::SetToken("kept token");
    RestAPI::UserLogged = true;
    RestAPI::SetCredentials({"kept user", "kept password"});
    RestAPI::SessionTicket = 5;
  }
  // Token and ticket survive every failure, login included. What a failed login gives up is the
  // logged flag and the credentials.
  void ExpectSessionAfterFailure(const std::string& targetURI) {
    EXPECT_EQ(RestAPI::Token(), "kept token");
    EXPECT_EQ(RestAPI::SessionTicket, 5);
    if (targetURI == "login") {
      EXPECT_FALSE(RestAPI::UserLogged);
      EXPECT_EQ(RestAPI::Credentials().user, "");
      EXPECT_EQ(RestAPI::Credentials().password, "");
    } else {
      EXPECT_TRUE(RestAPI::UserLogged);
      EXPECT_EQ(RestAPI::Credentials().user, "kept user");
    }
  }
};

TEST_F(FailuresTest, HttpErrorsPublishHttpErrorAndKeepTheState) {
  for (int code : {500, 404}) {
    for (const Operation& op : Fourteen()) {
      SCOPED_TRACE(std::string(op.targetURI) + " " + std::to_string(code));
      SetSession();
      // For login and 500 the fault text reads "login=status:500@1".
      ASSERT_TRUE(sim().Fault(std::string(op.targetURI) + "=status:" + std::to_string(code) + "@1"));
      Published p = op.call(*this);
      ASSERT_EQ(p.count, 1u);
      EXPECT_EQ(p.eventStatus, Status::HTTP_ERROR);
      EXPECT_EQ(p.status, "Http error");
      EXPECT_EQ(p.code, code);
      // The error text is the status line of the HTTP answer, while the status text is the same
      // for both codes.
      EXPECT_EQ(p.error, code == 500 ? "HTTP/1.1 500 Internal Server Error" : "HTTP/1.1 404 Not Found");
      ExpectSessionAfterFailure(op.targetURI);
    }
  }
}

TEST_F(FailuresTest, TransportFailuresPublishNetworkError) {
  // A changed copy of the current settings: the host alone is replaced, so the requests are built
  // as usual and fail at the connection.
  PortalConfig closed = PortalConfig::Current();
  closed.productionHost = "127.0.0.1:" + std::to_string(ClosedPort());
  PortalConfig::SetCurrent(closed);
  for (const Operation& op : Fourteen()) {
    SCOPED_TRACE(op.targetURI);
    SetSession();
    Published p = op.call(*this);
    ASSERT_EQ(p.count, 1u);
    EXPECT_EQ(p.eventStatus, Status::NETWORK_ERROR);
    EXPECT_EQ(p.status, std::string(op.targetURI) == "killToken" ? "Netrown error" : "Network error");
    // No HTTP answer arrived, so there is no status code to pass on.
    EXPECT_EQ(p.code, 0);
    // The wording comes from the transport and may vary, so it is enough that there is some.
    EXPECT_TRUE(p.error && !p.error->empty());
    ExpectSessionAfterFailure(op.targetURI);
  }

  // A connection that closes in the middle of the answer, or before it
  // (twice: on a kept connection curl tries once more on a new one).
  PortalConfig::SetCurrent(SimConfig());
  for (const char* fault : {"getAppConfig=drop@1", "getAppConfig=close@2"}) {
    SCOPED_TRACE(fault);
    ASSERT_TRUE(sim().Fault(fault));
    Published p = Probe<AppConfig_GetAppConfig>([] { RestAPI::appConfigService->GetAppConfig(std::string("t")); });
    ASSERT_EQ(p.count, 1u);
    EXPECT_EQ(p.eventStatus, Status::NETWORK_ERROR);
  }
}

TEST_F(FailuresTest, UnreadableAnswersPublishHttpErrorAndAreLogged) {
  struct Case {
    const char* fault;
    const char* logged;
  };
  // Each text is a part of the expected warning. The cut answer is checked by the prefix alone,
  // without the reason that follows it.
  const Case cases[] = {
      {"notjson", "unreadable answer: not a JSON value at byte 0"},
      {"cut", "unreadable answer: "},
      {"nobodies", "unreadable answer: the answer has no body"},
      {"nodata", "unreadable answer: the answer has no data record"},
  };
  for (const Case& k : cases) {
    for (const Operation& op : Fourteen()) {
      SCOPED_TRACE(std::string(op.targetURI) + " " + k.fault);
      SetSession();
      log->Clear();
      ASSERT_TRUE(sim().Fault(std::string(op.targetURI) + "=" + k.fault + "@1"));
      Published p = op.call(*this);
      // Published as an HTTP error, so that no caller waits for ever.
      ASSERT_EQ(p.count, 1u);
      EXPECT_EQ(p.eventStatus, Status::HTTP_ERROR);
      EXPECT_EQ(p.status, "Http error");
      // The transfer itself succeeded, so the event keeps code 200 beside HTTP_ERROR; that is how
      // a listener can tell an unreadable answer from a real HTTP failure.
      EXPECT_EQ(p.code, 200);
      // Exactly one entry: the failure must be neither silent nor reported twice. This relies on
      // the log being cleared before the call.
      ASSERT_EQ(log->Entries().size(), 1u) << log->All();
      EXPECT_EQ(log->Entries()[0].level, LogLevel::Warning);
      EXPECT_NE(log->Entries()[0].text.find(k.logged), std::string::npos) << log->All();
      ExpectSessionAfterFailure(op.targetURI);
    }
  }
  // Wrong kinds of values, and a text with more after the value.
  const char* bodies[] = {
      R"({"bodies":[{"data":[{"status":5}]}]})",
      R"({"bodies":[{"data":[{"status":"ok","count":1.5}]}]})",
      R"({"bodies":[{"data":[{"status":"ok","count":2147483648}]}]})",
      R"({"bodies":[{"data":[7]}]})",
      R"({"bodies":{"data":[]}})",
      R"({"bodies":[{"data":[{}]}]} x)",
  };
  // In order: a status that is a number, a count with a fraction, a count one above the largest
  // signed 32-bit value (2147483647), a record that is not an object, bodies that are not an
  // array, and a stray character after a complete value.
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    log->Clear();
    ASSERT_TRUE(sim().Answer("getCounter", body));
    Published p = Probe<Metric_GetCounter>([] { RestAPI::metricService->GetCounter(std::string("k"), std::string("t")); });
    EXPECT_EQ(p.count, 1u);
    EXPECT_EQ(p.eventStatus, Status::HTTP_ERROR);
    EXPECT_TRUE(log->Contains("GetCounter error, unreadable answer: ")) << log->All();
  }
}

TEST_F(FailuresTest, TwoCallsInFlightAreAnsweredInTheOrderTheirTransfersFinish) {
  const std::string token = NewToken();
  // Holds back one getCounter answer by 300 ms, long enough for the other call, started right
  // after it, to overtake.
  ASSERT_TRUE(sim().Fault("getCounter=delay:300@1"));
  Catch<events::Metric_GetCounterEvent> c(Metric_GetCounter::kType);
  RestAPI::metricService->GetCounter(std::string("first"), token);
  RestAPI::metricService->GetCounter(std::string("second"), token);
  // Both must be under way together; were the calls queued one after the other, the order checked
  // below would prove nothing.
  EXPECT_EQ(http->InFlight(), 2u);
  ASSERT_TRUE(StepUntil([&] { return c.got.size() == 2; }));

  // The simulator records its answers in the order it sent them.
  std::vector<std::string> answered;
  for (const Exchange& e : sim().Records())
    if (e.targetURI == "getCounter") answered.push_back(nlohmann::json::parse(e.request)["bodies"][0]["data"][0]["key"]);
  ASSERT_GE(answered.size(), 2u);
  // Keeps the last two, so getCounter exchanges recorded earlier do not count. The size check
  // above keeps end() - 2 within the vector.
  answered.erase(answered.begin(), answered.end() - 2);
  // Compared with the simulator's record and not with a fixed "second", "first", because either of
  // the two requests may reach the server first and take the delay.
  EXPECT_EQ(std::vector<std::string>({*c.got[0].key, *c.got[1].key}), answered);
  EXPECT_EQ(sim().LastRecord("getCounter").fault, "delay") << "the delayed answer comes last";
}

}  // namespace
}  // namespace hopsa::test
