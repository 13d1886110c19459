// The bootstrap's start sequence and the page bridge, in the home scene of a
// small build list (the service client on the same object, as in the game).
#include <gtest/gtest.h>

#include <map>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "template/network/RestAPI.h"
#include "template/network/events/IntegrativeContainerEvent.h"
#include "template/network/events/RestAPIEvent.h"
#include "template/portal/PageMessages.h"
#include "template/portal/PortalWiring.h"
#include "template/portal/Zubrak.h"
#include "template/portal/ZubrakStartup.h"

namespace hopsa::test {
namespace {
using network::RestAPI;

// Parameters are kept for "HomeOpen" alone and other events are dropped, so the size of homeOpens
// is the number of visits to the home scene that were reported.
struct CountingAnalytics : IAnalytics {
  std::vector<AnalyticsParams> homeOpens;
  void CustomEvent(const std::string& name, const AnalyticsParams& params) override {
    if (name == "HomeOpen") homeOpens.push_back(params);
  }
};

// A page that answers the three queries from a table and keeps what it is sent.
struct FakePage : IPageBridge {
  // A name that is not in this table gets nullopt, which a caller can tell apart from an empty
  // answer.
  std::map<std::string, std::string> answers;
  std::vector<std::string> sent;
  // Kept so that a test can play the page and call into the game the way a browser message would.
  std::function<void(const std::string&, const std::string&)> receiver;
  bool Available() const override { return true; }
  void Send(const std::string& name, const std::string& payload) override { sent.push_back(name + ":" + payload); }
  std::optional<std::string> Query(const std::string& name) override {
    auto it = answers.find(name);
    return it == answers.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void SetReceiver(std::function<void(const std::string&, const std::string&)> r) override { receiver = std::move(r); }
};

// The listeners are plain functions, so their counters are globals that outlive a test. SetUp
// clears gInits; gClosed is cleared by the test that reads it.
int gInits = 0;
void CountInit(const network::events::RestAPIEventResponse&) { ++gInits; }
int gClosed = 0;
void CountClosed(const events::IntegrativeContainerEventResponse&) { ++gClosed; }

class BootstrapTest : public ::testing::Test {
 protected:
  // Singletons, the service client and the page messages live in static state, so each test clears
  // them before it builds a scene. The analytics are set after the services go back to their
  // defaults, so that the reset does not undo them.
  void SetUp() override {
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    Services::SetAnalytics(analytics);
    Zubrak::ResetStaticState();
    RestAPI::ResetStaticState();
    PageMessages::Reset();
    Application::SetPlatform(RuntimePlatform::Desktop);
    gInits = 0;
    backend.Attach();
    // The scenes are only described here and are built when a test loads them. That leaves a test
    // time to change `services`, the platform or the page bridge first.
    SceneManager::SetBuildList({{"Intro", [] { GameObject::Create("Startup").AddComponent<ZubrakStartup>(); }},
                                {"Home", [this] { Bootstrap(); }},
                                {"Level Select", [] {}}});
  }
  // Tests switch the platform to WebGL and mute the sound. Both are global, so they are put back
  // here for the tests that follow.
  void TearDown() override {
    World::Reset();
    Zubrak::ResetStaticState();
    RestAPI::ResetStaticState();
    PageMessages::Reset();
    Application::SetPlatform(RuntimePlatform::Desktop);
    Audio::SetMasterVolume(1);
    backend.Detach();
  }
  // `services` is read through `this` when the bootstrap callback runs, not when the build list is
  // made, so a value assigned after SetUp still counts.
  void Bootstrap() {
    WirePortal({// Registered before the bootstrap starts the client, as the settings menu is.
                .beforeBootstrap =
                    [] {
                      network::events::RestAPIEvent::AddEventListener(network::events::RestAPIEventType::INIT,
                                                                      CountInit);
                    },
                .bootstrap = [this](Zubrak& z) { z.networkServicesEditor = services; }});
  }
  Zubrak::NetworkServicesStatus services = Zubrak::NetworkServicesStatus::ENABLED;
  std::shared_ptr<CountingAnalytics> analytics = std::make_shared<CountingAnalytics>();
  HeadlessBackend backend;
};

// Home is loaded twice with another scene between. INIT stays at one because the second bootstrap
// gives way to the first, yet the visit is still reported: entry 0 has no parameters and entry 1
// has the version.
TEST_F(BootstrapTest, OneSingletonOneInitAndAHomeOpenPerVisitWithTheVersionFromTheSecondOn) {
  SceneManager::LoadSceneNow("Home");
  backend.StepFrame();
  ASSERT_TRUE(Zubrak::instance);
  EXPECT_TRUE(Zubrak::restApi);
  EXPECT_EQ(gInits, 1);
  SceneManager::LoadSceneNow("Level Select");
  SceneManager::LoadSceneNow("Home");  // a copy: tracked, then destroyed with its service client
  backend.StepFrame();
  EXPECT_EQ(gInits, 1);
  // The lookup by name must lead to the first object, the one the singleton still points to, and
  // not to the copy.
  EXPECT_EQ(World::Get().Find("Zubrak"), &Zubrak::instance->gameObject());
  ASSERT_EQ(analytics->homeOpens.size(), 2u);
  EXPECT_TRUE(analytics->homeOpens[0].empty());
  EXPECT_EQ(analytics->homeOpens[1], (AnalyticsParams{{"Version", Zubrak::instance->gameVersion}}));
}

TEST_F(BootstrapTest, SwitchedOffServicesPublishNoInitAndABootstrapOutsideHomeIsInert) {
  services = Zubrak::NetworkServicesStatus::DISABLED;
  SceneManager::LoadSceneNow("Home");
  EXPECT_EQ(gInits, 0);
  // Switched off, the client component still exists; it is disabled rather than missing.
  EXPECT_FALSE(Zubrak::restApi->enabled());
  // The second half needs a fresh start by hand: the singleton of the first half would otherwise
  // still be set when the bootstrap runs in "Intro".
  World::Reset();
  Zubrak::ResetStaticState();
  SceneManager::SetBuildList({{"Intro", [this] { Bootstrap(); }}, {"Home", [] {}}});
  SceneManager::LoadSceneNow("Intro");
  EXPECT_FALSE(Zubrak::instance);
  EXPECT_EQ(gInits, 0);
}

TEST_F(BootstrapTest, PageMuteAndContestFormWithoutAPage) {
  SceneManager::LoadSceneNow("Intro");  // the start-up component takes the mute message first
  // The words run in order, each starting from the volume the last one left. "loud" arrives while
  // muted and must not bring the sound back; " false " shows that spaces are ignored, and "TRUE"
  // and "True" that case is.
  const std::pair<const char*, float> mutes[] = {{"TRUE", 0}, {"loud", 0}, {" false ", 1}, {"True", 0}};
  for (auto [word, volume] : mutes) {
    PageMessages::Deliver("SoundMute", word);
    EXPECT_EQ(Audio::MasterVolume(), volume) << word;
  }
  SceneManager::LoadSceneNow("Home");
  PageMessages::Deliver("SoundMute", "false");  // now the bootstrap's
  EXPECT_EQ(Audio::MasterVolume(), 1);
  gClosed = 0;
  events::IntegrativeContainerEvent::AddEventListener(events::IntegrativeContainerEventType::CONTEST_FORM_CLOSED,
                                                      CountClosed);
  Zubrak::ShowContestForm(150);  // no page: the form "closes" before the call returns
  EXPECT_EQ(gClosed, 1);
  // The page's own message publishes the same event as the call without a page, so the count goes
  // from 1 to 2.
  PageMessages::Deliver("ContestFormClosed", "");
  EXPECT_EQ(gClosed, 2);
}

TEST_F(BootstrapTest, InABrowserTheLoginComesFromThePage) {
  auto page = std::make_shared<FakePage>();
  // The nickname is not plain ASCII, "logged" is a string and not a JSON boolean, and the ticket
  // is a number: the parser has to take all three forms.
  page->answers = {{"GetToken", "tok-1"},
                   {"GetTargetServer", "test"},  // lower case: not a choice
                   {"GetAppConfig", R"({"player":{"nick":"Kája","logged":"True"},"flashvars":{"sessionTicket":77}})"}};
  // The bridge and the platform must be in place before "Intro" loads, because the start-up scene
  // already sends the page its ready message.
  Services::SetPageBridge(page);
  Application::SetPlatform(RuntimePlatform::WebGL);
  SceneManager::LoadSceneNow("Intro");
  // The whole list is compared, so exactly one message has gone out by now, and nothing follows
  // its colon because the payload is empty.
  EXPECT_EQ(page->sent, (std::vector<std::string>{"UnityAppReady:"}));
  SceneManager::LoadSceneNow("Home");
  EXPECT_EQ(RestAPI::Token(), "tok-1");
  // "test" in lower case matches no server name, so the choice stays at PRODUCTION.
  EXPECT_EQ(RestAPI::ServerWebGL, RestAPI::TargetServer::PRODUCTION);
  EXPECT_TRUE(RestAPI::UserLogged);
  EXPECT_EQ(RestAPI::Credentials().user, "Kája");
  EXPECT_EQ(RestAPI::Credentials().password, "");
  EXPECT_EQ(RestAPI::SessionTicket, 77);
  // This call works only if a receiver was registered with the bridge, so it checks the
  // registration as well as the mute.
  page->receiver("SoundMute", "true");  // through the bridge's own receiver
  EXPECT_EQ(Audio::MasterVolume(), 0);
  Zubrak::ShowContestForm(9);
  EXPECT_EQ(page->sent.back(), "ShowContestForm:9");
}

}  // namespace
}  // namespace hopsa::test
