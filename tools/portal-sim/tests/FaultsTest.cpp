// Faults and scripted answers, set at start and through the control
// endpoint, as a real client sees them.
#include <chrono>
#include <fstream>

#include "PortalTestSupport.h"

namespace hopsa::portalsim::test {
namespace {

using nlohmann::json;

// Drives a live simulator through libcurl and checks how scripted faults and answers change what a
// client receives. They are set either by a POST to /control while the server runs or by command
// line options handed over before it starts. The tests then send ordinary operations and compare
// the curl code, status and body with the script. A suffix such as @1 says how many answers a
// fault covers, so several tests send one request more to see normal service return. The fixture
// starts a new simulator for each test, so no fault carries over.
const std::string kGetStatus = Envelope("getStatus", {{"token", ""}});
// The unfaulted answer to kGetStatus, byte for byte; the tests compare with it to show that no
// fault is in force.
const std::string kDeadAnswer = R"({"version":3,"headers":[],"bodies":[{"data":[{"tokenStatus":"dead"}]}]})";

class Faults : public PortalTest {
 protected:
  // The fault goes into the JSON unescaped, so it must hold no quotes or backslashes. A failed
  // ASSERT here leaves only this helper; the calling test goes on.
  void SetFault(const std::string& fault) { ASSERT_EQ(Control(R"({"fault":")" + fault + R"("})").status, 200); }
};

TEST_F(Faults, EachKindReachesTheClientAsDescribed) {
  struct Case {
    std::string fault;
    CURLcode code;
    long status;
    std::string body;
  };
  // The answer has 71 bytes and 71 / 2 is 35, so the half stops right after "bodies": and cannot
  // parse.
  const std::string half = kDeadAnswer.substr(0, kDeadAnswer.size() / 2);
  const Case cases[] = {
      {"status:500", CURLE_OK, 500, "simulated fault: HTTP 500\n"},
      {"status:404", CURLE_OK, 404, "simulated fault: HTTP 404\n"},
      {"close", CURLE_GOT_NOTHING, 0, ""},
      // cut: a complete answer whose body is unreadable JSON
      {"cut", CURLE_OK, 200, half},
      // drop: the declared length is not delivered, a transport failure
      {"drop", CURLE_PARTIAL_FILE, 200, half},
      {"notjson", CURLE_OK, 200, "<html><body>Service temporarily unavailable</body></html>"},
      {"nobodies", CURLE_OK, 200, R"({"version":3,"headers":[],"bodies":[]})"},
      {"nodata", CURLE_OK, 200, R"({"version":3,"headers":[],"bodies":[{"data":[]}]})"},
  };
  for (const std::string& base : {Https(), Http()}) {
    for (const Case& c : cases) {
      SetFault("getStatus=" + c.fault + "@1");
      HttpResult r = PostRaw(base, "Token", kGetStatus);
      EXPECT_EQ(r.code, c.code) << base << " " << c.fault << ": " << curl_easy_strerror(r.code);
      // With close no status line arrives, so curl leaves the status at 0; with drop the 200 came
      // before the body broke off.
      EXPECT_EQ(r.status, c.status) << base << " " << c.fault;
      EXPECT_EQ(r.body, c.body) << base << " " << c.fault;
      if (c.fault == "cut") {
        // With exceptions turned off, parse returns a discarded value instead of throwing.
        EXPECT_TRUE(json::parse(r.body, nullptr, false).is_discarded());
      }
      // The fault was for one answer only.
      HttpResult next = PostRaw(base, "Token", kGetStatus);
      EXPECT_EQ(next.body, kDeadAnswer) << base << " after " << c.fault;
    }
  }
}

TEST_F(Faults, DelayAnswersLateAndTheOperationStillRuns) {
  std::string token = CreateToken();
  SetFault("killToken=delay:300@1");
  // A steady clock cannot be set back during the wait. Only a lower bound is checked, because a
  // busy machine may take longer.
  auto start = std::chrono::steady_clock::now();
  json d = Call("killToken", {{"token", token}});
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(d["tokenStatus"], "ok");
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  // Shows that killToken really ran: a delay postpones the operation, while a status fault takes
  // its place.
  EXPECT_EQ(Call("getStatus", {{"token", token}})["tokenStatus"], "dead");
}

TEST_F(Faults, AReplacingFaultLeavesTheServerUnchanged) {
  std::string token = CreateToken();
  SetFault("killToken=status:503@1");
  EXPECT_EQ(PostRaw(Https(), "Token", Envelope("killToken", {{"token", token}})).status, 503);
  EXPECT_EQ(Call("getStatus", {{"token", token}})["tokenStatus"], "alive");
}

TEST_F(Faults, ScriptedAnswersAreSentVerbatimForTheirCount) {
  // The space and newline at the end would vanish if the text were parsed and written again, so
  // equality proves the bytes pass through untouched.
  const std::string raw = "{\"version\":3,\"bodies\":[{\"data\":[{\"flashvars\":{\"token\":\"\"}}]}] }\n";
  ASSERT_EQ(Control(json{{"answer", {{"targetURI", "createToken"}, {"body", raw}, {"count", 2}}}}.dump()).status, 200);
  std::string request = Envelope("createToken", {{"appUuid", kAppUuid},
                                                 {"posterEnabled", false},
                                                 {"closeButtonEnabled", false},
                                                 {"controllerEnabled", false}});
  EXPECT_EQ(PostRaw(Https(), "Token", request).body, raw);
  EXPECT_EQ(PostRaw(Https(), "Token", request).body, raw);
  EXPECT_NE(PostRaw(Https(), "Token", request).body, raw);
}

TEST_F(Faults, ClearRemovesWhatIsSet) {
  // Without an @ count a fault stays until it is cleared.
  SetFault("getStatus=status:500");
  SetFault("*=notjson");
  // Both faults match this request; the one set for the operation itself goes before "*".
  EXPECT_EQ(PostRaw(Https(), "Token", kGetStatus).status, 500);
  ASSERT_EQ(Control(R"({"clear":"getStatus"})").status, 200);
  // rfind with position 0 is a starts-with test. Clearing one operation leaves "*" in force, so
  // its HTML now shows.
  EXPECT_EQ(PostRaw(Https(), "Token", kGetStatus).body.rfind("<html>", 0), 0u);
  ASSERT_EQ(Control(R"({"clear":true})").status, 200);
  EXPECT_EQ(PostRaw(Https(), "Token", kGetStatus).body, kDeadAnswer);
}

TEST_F(Faults, TheControlEndpointAnswersOnlyItsKey) {
  HttpResult none = Control(R"({"fault":"getStatus=status:500"})", false);
  EXPECT_EQ(none.status, 403);
  // This key has the length of the real one, so the refusal cannot come from a length check alone.
  HttpResult wrong = Request("POST", Https() + "/control", R"({"fault":"getStatus=status:500"})",
                             {"X-Control-Key: " + std::string(sim_->endpoints().controlKey.size(), '0')},
                             sim_->endpoints().caFile);
  EXPECT_EQ(wrong.status, 403);
  // Neither changed anything, and the plain HTTP port has no control at all.
  EXPECT_EQ(PostRaw(Https(), "Token", kGetStatus).status, 200);
  HttpResult plain = Request("POST", Http() + "/control", R"({"clear":true})",
                             {"X-Control-Key: " + sim_->endpoints().controlKey}, sim_->endpoints().caFile);
  EXPECT_EQ(plain.status, 404);
}

TEST_F(Faults, TheControlEndpointRefusesBadCommandsWholly) {
  // Control sends the right key, so each 400 is about the command itself. The list with
  // "nothing=close" starts with a valid fault: a command must be checked to its end before any of
  // it takes effect.
  for (const char* bad : {"", "[]", R"({"explode":1})", R"({"fault":"getStatus=boom"})",
                          R"({"fault":["getStatus=close","nothing=close"]})", R"({"advanceSeconds":-1})",
                          R"({"answer":{"targetURI":"login"}})", R"({"clear":"everything"})"}) {
    HttpResult r = Control(bad);
    EXPECT_EQ(r.status, 400) << bad;
    EXPECT_FALSE(r.body.empty());
  }
  EXPECT_EQ(PostRaw(Https(), "Token", kGetStatus).body, kDeadAnswer);  // the first half of none was kept
}

class StartFaults : public PortalTest {
 protected:
  // SetUp calls this before it builds the simulator, so the faults are in place for the first
  // request.
  void Adjust(SimulatorOptions& o) override {
    const char* argv[] = {"hopsa-portal-sim", "--fault", "getStatus=status:500@1", "--answer", answerArg_.c_str()};
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the options are parsed.
    std::ofstream(answerFile_) << R"({"version":3,"headers":[],"bodies":[{"data":[{"flashvars":{}}]}]})";
    // The 5 counts the entries of argv, program name included, and must change with the array.
    CommandLine cl = ParseCommandLine(5, argv);
    ASSERT_TRUE(cl.options) << cl.error;
    // Only the faults are taken over; the free ports and in-memory database of the test options
    // stay.
    o.faults = cl.options->faults;
  }
  // data_ belongs to the base class and so exists already; answerFile_ must stay declared before
  // answerArg_, which is built from it.
  std::filesystem::path answerFile_ = data_.path() / "answer.json";
  std::string answerArg_ = "createToken=" + answerFile_.string() + "@1";
};

TEST_F(StartFaults, FaultsAndAnswersFromTheCommandLineApply) {
  EXPECT_EQ(PostRaw(Https(), "Token", kGetStatus).status, 500);
  EXPECT_EQ(PostRaw(Https(), "Token", kGetStatus).status, 200);
  EXPECT_EQ(CreateToken(), "");  // the scripted answer has no token
  EXPECT_NE(CreateToken(), "");
}

}  // namespace
}  // namespace hopsa::portalsim::test
