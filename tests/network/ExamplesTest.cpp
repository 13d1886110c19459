// The service examples' lines against the local portal, and the scene
// stepping test buttons.
#include "engine/SceneManager.h"
#include "network/PortalFixture.h"
#include "template/portal/RestAPIExamples.h"
#include "template/portal/TestButton.h"

namespace hopsa::test {
namespace {

using namespace network;
using game::RestAPIExamples;

// Runs the example calls and compares what they write to the log: one line at the start of a call
// and one when its event arrives. Most tests make a call, let the client settle and then compare
// the log, clearing it between calls so that old lines do not count. Scripted answers and faults
// supply the unusual results. The last test leaves the network aside and presses the buttons of
// small scenes, recording which scenes were built.
std::string Envelope(const std::string& data) { return R"({"version":3,"headers":[],"bodies":[{"data":[)" + data + "]}]}"; }

class ExamplesTest : public PortalTest {
 protected:
  void SetUp() override {
    PortalTest::SetUp();
    StartClient();
    // Cleared after the client has started, because the tests compare the whole log and lines from
    // the start would upset them.
    log->Clear();
  }
  // Gives the texts in log order without their levels. Comparing the full list also catches lines
  // that should not be there.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const LogEntry& e : log->Entries()) out.push_back(e.text);
    return out;
  }
};

TEST_F(ExamplesTest, AnExampleLogsItsStartAndItsAnswerThenLetsGo) {
  RestAPIExamples examples;
  examples.CreateToken();
  ASSERT_TRUE(Settle());
  Secret(RestAPI::Token());
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "RestAPIExamples: Token: CreateToken",
                         "RestAPIExamples: Token: CreateTokenHandler eventStatus: OK, code: 200, error: ",
                     }));
  // The handler removes itself once it has logged its answer. If it stayed, the next call of the
  // same kind would log its answer twice.
  EXPECT_EQ(events::Token_CreateTokenEvent::ListenerCount(Token_CreateToken::kType), 0u);

  // The login line names the user, never the password or the token.
  log->Clear();
  examples.Login({sim().demoUser, sim().demoPassword}, RestAPI::Token());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "RestAPIExamples: Token: Login user: demo",
                         "RestAPIExamples: Token: LoginHandler eventStatus: OK, status: ok, code: 200, error: ",
                     }));
  log->Clear();
  examples.GetAppConfig(RestAPI::Token());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "RestAPIExamples: AppConfig: GetAppConfig",
                         "RestAPIExamples: AppConfig: GetAppConfigHandler eventStatus: OK, playerLogged: True, "
                         "playerName: demo, code: 200, error: ",
                     }));
}

TEST_F(ExamplesTest, SlotListingAndFailures) {
  RestAPIExamples examples;
  // The second slot has no metadata and must still be listed, with nothing after "Metadata: ".
  ASSERT_TRUE(sim().Answer("getAppStates", Envelope(R"({"status":"ok","slots":[{"slotNumber":0,"metadata":"one"},{"slotNumber":3}]})")));
  examples.GetAppStates(std::string("t"));
  ASSERT_TRUE(Settle());
  // Stops the test before the second entry is read if the answer was never logged.
  ASSERT_EQ(log->Entries().size(), 2u);
  EXPECT_EQ(log->Entries()[1].text,
            "RestAPIExamples: AppState: GetAppStatesHandler eventStatus: OK, code: 200, error: , slots: \n"
            "SlotNumber: 0\nMetadata: one\nSlotNumber: 3\nMetadata: \n");
  // An absent list and an empty one both give no text, so the log line cannot tell them apart.
  EXPECT_EQ(RestAPIExamples::ParseSlots(std::nullopt), "");
  EXPECT_EQ(RestAPIExamples::ParseSlots(std::vector<data::SlotMetadata>{}), "");

  // An HTTP error is logged as it comes.
  log->Clear();
  ASSERT_TRUE(sim().Fault("getCounter=status:500@1"));
  // The logged line shows no key and count 0, although "k" was asked for: a failed call publishes
  // neither from the request.
  examples.GetCounter(std::string("k"), std::string("t"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "RestAPIExamples: Metric: GetCounter",
                         "RestAPIExamples: Metric: GetCounterHandler eventStatus: HTTP_ERROR, key, count 0,code: "
                         "500, error: HTTP/1.1 500 Internal Server Error",
                     }));

  // A transport failure of killToken, and the handler's own spelling.
  log->Clear();
  ASSERT_TRUE(sim().Fault("killToken=drop@1"));
  examples.KillToken(std::string("t"));
  ASSERT_TRUE(Settle());
  ASSERT_EQ(log->Entries().size(), 2u);
  // Only the beginning is compared, as the rest of the transport's message is not fixed here. The
  // code still reads 200 although the transfer failed, so eventStatus is what tells the failure.
  EXPECT_EQ(log->Entries()[1].text.rfind("RestAPIExamples: Token: KillTokenHendler eventStatus: NETWORK_ERROR, code: 200, error: transfer closed", 0), 0u)
      << log->All();
}

TEST_F(ExamplesTest, TwoCallsBeforeTheFirstAnswerLogOnlyTheFirstAnswerTwice) {
  RestAPIExamples examples;
  const std::string token = NewToken();
  // The token request may have logged lines of its own, and the count below must be exact.
  log->Clear();
  examples.GetServerStatus(token);
  examples.GetServerStatus(token);
  ASSERT_TRUE(Settle());
  std::vector<std::string> lines = Lines();
  // Two start lines, then two answer lines. Both handlers are listening when the first answer
  // comes, so both log it and let go; the second answer finds no listener.
  ASSERT_EQ(lines.size(), 4u) << log->All();
  EXPECT_EQ(lines[0], "RestAPIExamples: ServerStatus: GetServerStatus");
  EXPECT_EQ(lines[1], lines[0]);
  // The clock value changes from run to run, so only the text before it is fixed.
  EXPECT_EQ(lines[2].rfind("RestAPIExamples: ServerStatus: GetServerStatusHandler eventStatus: OK, milliseconds: ", 0), 0u);
  EXPECT_EQ(lines[3], lines[2]);
}

TEST(ExamplesText, DateTimeInThePlatformsForm) {
  LocalDateTime t;
  // Month and day keep their defaults and print as 01-01. The 250 milliseconds are dropped from
  // the text.
  t.year = 1970, t.hour = 1, t.millisecond = 250;
  EXPECT_EQ(RestAPIExamples::DateTimeText(t), "1970-01-01 01:00:00");
}

TEST_F(ExamplesTest, TestButtonsStepThroughTheBuildAndStopAtItsEnds) {
  std::vector<std::string> built;
  // The name is captured by value because the build list calls the function after this one has
  // returned, while built is shared by all the scenes.
  auto scene = [&](std::string name) {
    return SceneEntry{name, [&built, name] {
                        built.push_back(name);
                        GameObject::Create("buttons").AddComponent<game::TestButton>();
                      }};
  };
  SceneManager::SetBuildList({scene("intro"), scene("home"), scene("levels")});
  SceneManager::LoadSceneNow(0);
  // Looked up anew for each press, since loading a scene replaces the button object.
  auto buttons = [] { return World::Get().FindObjectOfType<game::TestButton>(); };
  auto press = [&](bool next) {
    if (next) buttons()->ButtonNextHandler_Inspector();
    else buttons()->ButtonBackHandler_Inspector();
    // A frame is stepped after the press so that the scene change is done before the next look-up.
    backend.StepFrame();
  };
  press(false);  // back from the first: nothing
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
  press(true);
  press(true);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 2);
  press(true);  // past the last: nothing
  press(false);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "home");
  // Four entries for six presses and the first load: had a press at either end reloaded its scene,
  // the name would appear again.
  EXPECT_EQ(built, (std::vector<std::string>{"intro", "home", "levels", "home"}));
}

}  // namespace
}  // namespace hopsa::test
