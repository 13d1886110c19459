// The publish/subscribe channels: registration, publication order, removal by
// equality, snapshot semantics, host rules and the missing-host messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "template/network/events/AppConfig_GetAppConfigEvent.h"
#include "template/network/events/AppState_GetAppStatesEvent.h"
#include "template/network/events/AppState_LoadAppStateEvent.h"
#include "template/network/events/AppState_RemoveAppStateEvent.h"
#include "template/network/events/AppState_SaveAppStateEvent.h"
#include "template/network/events/IntegrativeContainerEvent.h"
#include "template/network/events/Metric_GetCounterEvent.h"
#include "template/network/events/Metric_IncrementCounterEvent.h"
#include "template/network/events/Ranking_GetRankingEvent.h"
#include "template/network/events/Ranking_SaveRankEvent.h"
#include "template/network/events/RestAPIEvent.h"
#include "template/network/events/ServerStatus_GetServerStatusEvent.h"
#include "template/network/events/SettingsEvent.h"
#include "template/network/events/Token_CreateTokenEvent.h"
#include "template/network/events/Token_GetStatusEvent.h"
#include "template/network/events/Token_KillTokenEvent.h"
#include "template/network/events/Token_LoginEvent.h"
#include "template/network/events/TransitionEvent.h"

namespace hopsa::test {
namespace {

using namespace hopsa::network::events;
using hopsa::settings::events::SettingsEvent;
using hopsa::events::IntegrativeContainerEvent;

// Stand-ins for the components that carry the channels.
struct ServiceClientStandIn : MarkedComponent<ServiceClientChannelHost> {};
// Of the channels in the case table at the end, IntegrativeContainerEvent is the one paired with
// this host kind.
struct BootstrapStandIn : MarkedComponent<BootstrapChannelHost> {};
// SettingsEvent finds its host through this component. The fixture adds one in its set-up, so
// tests that destroy that object must add another before registering listeners again.
struct SettingsStandIn : MarkedComponent<SettingsChannelHost> {};
struct TransitionStandIn : MarkedComponent<TransitionChannelHost> {};

using Settings = SettingsEvent;
using SettingsResponse = SettingsEvent::Response;

// A receiving object; records what reached it.
struct Receiver : Component {
  // Not owned, and null until a test sets it. Receivers of one test share the same vector, so the
  // order of calls across different objects can be read from it.
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  // Addresses are kept for identity checks. A record made inside Publish is gone once that call
  // returns, so a stored pointer may be dereferenced only while its record is still alive.
  std::vector<const SettingsResponse*> seen;
  // It runs after the call has been journaled, so a receiver that removes itself or throws from
  // here still shows up in the journal.
  std::function<void()> during;  // runs inside the call
  void OnSettings(const SettingsResponse& r) {
    seen.push_back(&r);
    if (journal) journal->push_back(tag);
    if (during) during();
  }
  // A second function on the same object lets a test tell two registrations apart that differ in
  // the function alone. A receiver tagged "a" writes "a.other" here and plain "a" in OnSettings.
  void OnOther(const SettingsResponse& r) {
    if (journal) journal->push_back(tag + ".other");
  }
};

// A plain function has no object to write through, so its calls land in this global. It outlives a
// single test, hence the clearing in the fixture's set-up.
std::vector<std::string> gFree;
void FreeListener(const SettingsResponse&) { gFree.push_back("free"); }
void OtherFreeListener(const SettingsResponse&) { gFree.push_back("other free"); }

class ChannelTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gFree.clear();
    settingsHost = &GameObject::Create("Settings");
    settingsHost->AddComponent<SettingsStandIn>();
  }
  // The object is named from the tag before the tag is moved into the receiver; swapping those two
  // statements would name the object from a moved-from string.
  Receiver& MakeReceiver(std::string tag) {
    auto& r = GameObject::Create(tag).AddComponent<Receiver>();
    r.tag = std::move(tag);
    r.journal = &journal;
    return r;
  }
  // Publishes a record that lives on this stack frame. That is enough for listeners called within
  // InvokeEvent, but a test that compares record addresses afterwards has to keep its own record
  // and call InvokeEvent directly.
  static void Publish(Settings::Type t, Settings::Status s = Settings::Status::OK) {
    SettingsResponse r;
    r.eventStatus = s;
    Settings::InvokeEvent(t, r);
  }

  GameObject* settingsHost = nullptr;
  std::vector<std::string> journal;
};

// The first publication has no listener and must leave no trace. After a registers, the journal is
// still empty, and the second publication adds exactly one "a", so nothing was queued for late
// listeners.
TEST_F(ChannelTest, PublicationBeforeAnyListenerIsDroppedAndNeverReplayed) {
  LogCapture log;
  Publish(Settings::Type::LOGIN_AUTO);
  auto& a = MakeReceiver("a");
  Settings::AddEventListener(Settings::Type::LOGIN_AUTO, {&a, &Receiver::OnSettings});
  EXPECT_TRUE(journal.empty());
  // A publication nobody listens to is not an error. That differs from a missing host, which does
  // log.
  EXPECT_TRUE(log.Entries().empty());
  Publish(Settings::Type::LOGIN_AUTO);
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(ChannelTest, ListenerHearsOnlyItsTypeOnItsChannel) {
  auto& host = GameObject::Create("Zubrak");
  host.AddComponent<ServiceClientStandIn>();
  auto& a = MakeReceiver("a");
  Settings::AddEventListener(Settings::Type::MENU_OPEN, {&a, &Receiver::OnSettings});
  int login = 0;
  // The listener below is a lambda turned into a plain function pointer by the leading plus, so it
  // cannot capture. It reaches the local counter through this static pointer, which is set anew on
  // each run because the counter's address does not outlive the test.
  static int* loginCount;
  loginCount = &login;
  Token_LoginEvent::AddEventListener(Token_LoginEvent::Type::LOGIN,
                                     +[](const Token_LoginEvent::Response&) { ++*loginCount; });

  // Two other types on the same channel, then two other channels that share the host of
  // Token_LoginEvent. None of the four may reach a listener, so neither the type nor the host
  // alone decides who hears.
  Publish(Settings::Type::MENU_CLOSE);
  Publish(Settings::Type::LOGOUT);
  Token_GetStatusEvent::InvokeEvent(Token_GetStatusEvent::Type::GET_STATUS, {});
  Token_KillTokenEvent::InvokeEvent(Token_KillTokenEvent::Type::KILL_TOKEN, {});
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(login, 0);

  Token_LoginEvent::InvokeEvent(Token_LoginEvent::Type::LOGIN, {});
  Publish(Settings::Type::MENU_OPEN);
  EXPECT_EQ(login, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(ChannelTest, ListenersRunInRegistrationOrderWithTheIdenticalRecord) {
  auto& a = MakeReceiver("a");
  auto& b = MakeReceiver("b");
  // b registers before a although a was created first. The expected journal of b, a therefore
  // proves registration order and rules out creation order.
  Settings::AddEventListener(Settings::Type::TOKEN, {&b, &Receiver::OnSettings});
  Settings::AddEventListener(Settings::Type::TOKEN, &FreeListener);
  Settings::AddEventListener(Settings::Type::TOKEN, {&a, &Receiver::OnSettings});
  SettingsResponse record;
  record.eventStatus = Settings::Status::HTTP_ERROR;
  Settings::InvokeEvent(Settings::Type::TOKEN, record);
  EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(gFree.size(), 1u);
  ASSERT_EQ(a.seen.size(), 1u);
  ASSERT_EQ(b.seen.size(), 1u);
  // Comparing addresses, not contents, shows that both listeners received the caller's own record
  // and not a copy made for each of them.
  EXPECT_EQ(a.seen[0], &record);
  EXPECT_EQ(b.seen[0], &record);
}

TEST_F(ChannelTest, FreshRecordReadsOk) {
  EXPECT_EQ(SettingsResponse{}.eventStatus, Settings::Status::OK);
  // Pins the numeric value as well as the name, so inserting or reordering enumerators ahead of
  // HTTP_ERROR makes this fail.
  EXPECT_EQ(static_cast<int>(Settings::Status::HTTP_ERROR), 3);
  Token_CreateTokenEvent::Response token;
  EXPECT_EQ(token.eventStatus, OperationStatus::OK);
  EXPECT_FALSE(token.status.has_value());
  EXPECT_FALSE(token.token.has_value());
  EXPECT_EQ(token.code, 0);
  AppConfig_GetAppConfigEvent::Response config;
  EXPECT_FALSE(config.saveStateEnabled);
  EXPECT_EQ(config.saveStateMaxSlots, 0);
  EXPECT_FALSE(AppState_GetAppStatesEvent::Response{}.slots.has_value());
  EXPECT_EQ(IntegrativeContainerEvent::Response{}.status, SimpleStatus::OK);
  EXPECT_EQ(RestAPIEvent::Response{}.eventStatus, SimpleStatus::OK);

  // Starts at ERROR so that the final OK can come only from the listener having run with a default
  // record. It is static because the captureless lambda below cannot capture a local.
  static OperationStatus received = OperationStatus::ERROR;
  Settings::AddEventListener(Settings::Type::LOGOUT, +[](const SettingsResponse& r) { received = r.eventStatus; });
  Settings::InvokeEvent(Settings::Type::LOGOUT, SettingsResponse{});
  EXPECT_EQ(received, OperationStatus::OK);
}

TEST_F(ChannelTest, OneShotListenerThatRemovesItselfIsCalledOnce) {
  auto& a = MakeReceiver("a");
  auto& b = MakeReceiver("b");
  // Removal passes a newly built listener equal to the registered one; no handle from the
  // registration is needed.
  a.during = [&a] { Settings::RemoveEventListener(Settings::Type::LOGIN_MANUAL, {&a, &Receiver::OnSettings}); };
  Settings::AddEventListener(Settings::Type::LOGIN_MANUAL, {&a, &Receiver::OnSettings});
  Settings::AddEventListener(Settings::Type::LOGIN_MANUAL, {&b, &Receiver::OnSettings});
  Publish(Settings::Type::LOGIN_MANUAL);
  Publish(Settings::Type::LOGIN_MANUAL);
  // The first publication gives a and b, the second b alone. The first b also shows that a
  // removing itself in mid-publication does not make the next listener be skipped.
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(ChannelTest, RemovalUsesEqualityOfReceiverAndFunction) {
  auto& a = MakeReceiver("a");
  auto& b = MakeReceiver("b");
  const auto type = Settings::Type::MENU_OPEN;
  Settings::AddEventListener(type, {&a, &Receiver::OnSettings});
  Settings::AddEventListener(type, {&a, &Receiver::OnOther});
  Settings::AddEventListener(type, {&b, &Receiver::OnSettings});
  Settings::AddEventListener(type, &FreeListener);
  Settings::AddEventListener(type, &OtherFreeListener);

  // Clears both records, publishes once and returns what was heard, so each check sees a single
  // publication. Member and free listeners go to separate vectors, so the order between the two
  // groups is not checked here.
  auto heard = [&] {
    journal.clear();
    gFree.clear();
    Publish(type);
    return std::make_pair(journal, gFree);
  };
  EXPECT_EQ(heard().first, (std::vector<std::string>{"a", "a.other", "b"}));

  Settings::RemoveEventListener(type, Settings::Listener(&a, &Receiver::OnSettings));
  auto [afterA, freeAfterA] = heard();
  EXPECT_EQ(afterA, (std::vector<std::string>{"a.other", "b"})) << "same object, other function stays; other object stays";
  EXPECT_EQ(freeAfterA, (std::vector<std::string>{"free", "other free"}));

  // Free functions compare by their address: removing one leaves the other in place, and the
  // member listeners are untouched.
  Settings::RemoveEventListener(type, Settings::Listener(&FreeListener));
  auto [afterFree, freeAfterFree] = heard();
  EXPECT_EQ(afterFree, (std::vector<std::string>{"a.other", "b"}));
  EXPECT_EQ(freeAfterFree, (std::vector<std::string>{"other free"}));

  // Capturing starts here so that the log check covers just the two removals that match nothing
  // and the publication after them.
  LogCapture log;
  Settings::RemoveEventListener(type, Settings::Listener(&a, &Receiver::OnSettings));  // not registered any more
  Settings::RemoveEventListener(Settings::Type::LOGOUT, Settings::Listener(&b, &Receiver::OnSettings));  // never had one
  EXPECT_EQ(heard().first, (std::vector<std::string>{"a.other", "b"}));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ChannelTest, DuplicateRegistrationIsCalledTwiceAndOneRemovalTakesBoth) {
  auto& a = MakeReceiver("a");
  const auto type = Settings::Type::TOKEN;
  Settings::AddEventListener(type, {&a, &Receiver::OnSettings});
  Settings::AddEventListener(type, {&a, &Receiver::OnSettings});
  Settings::AddEventListener(type, &FreeListener);
  Settings::AddEventListener(type, &FreeListener);
  Publish(type);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(gFree.size(), 2u);
  // One removal per listener clears both of its copies. The journals are not emptied in between,
  // so sizes that stay at 2 mean the second publication reached nobody.
  Settings::RemoveEventListener(type, {&a, &Receiver::OnSettings});
  Settings::RemoveEventListener(type, &FreeListener);
  Publish(type);
  EXPECT_EQ(journal.size(), 2u);
  EXPECT_EQ(gFree.size(), 2u);
  EXPECT_EQ(Settings::ListenerCount(type), 0u);
}

TEST_F(ChannelTest, ChangesDuringAPublicationApplyFromTheNextOne) {
  auto& a = MakeReceiver("a");
  auto& b = MakeReceiver("b");
  auto& c = MakeReceiver("c");
  const auto type = Settings::Type::LOGIN_AUTO;
  // a removes b (registered after it) and adds c: this publication still calls
  // b and not c; the next one calls c and not b.
  a.during = [&] {
    // b is still called in the running publication because the set of listeners to call was fixed
    // when it began.
    Settings::RemoveEventListener(type, {&b, &Receiver::OnSettings});
    Settings::AddEventListener(type, {&c, &Receiver::OnSettings});
  };
  Settings::AddEventListener(type, {&a, &Receiver::OnSettings});
  Settings::AddEventListener(type, {&b, &Receiver::OnSettings});
  Publish(type);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  // With the hook left in place, the next publication would register c a second time.
  a.during = nullptr;
  journal.clear();
  Publish(type);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));
}

TEST_F(ChannelTest, ListenerMayPublishOnAnotherChannelInsideAPublication) {
  auto& host = GameObject::Create("Zubrak");
  host.AddComponent<ServiceClientStandIn>();
  auto& a = MakeReceiver("a");
  Settings::AddEventListener(Settings::Type::TOKEN, {&a, &Receiver::OnSettings});
  // Gives the captureless listener below access to this test's journal, so its entries and those
  // of the receiver share one order.
  static std::vector<std::string>* order;
  order = &journal;
  Token_CreateTokenEvent::AddEventListener(Token_CreateTokenEvent::Type::CREATE_TOKEN,
                                           +[](const Token_CreateTokenEvent::Response&) {
                                             order->push_back("token begins");
                                             // The nested publication runs to its end inside this
                                             // call. That is why "a" stands between "token begins"
                                             // and "token ends"; a queued publication would put it
                                             // last.
                                             Settings::InvokeEvent(Settings::Type::TOKEN, {});
                                             order->push_back("token ends");
                                           });
  Token_CreateTokenEvent::InvokeEvent(Token_CreateTokenEvent::Type::CREATE_TOKEN, {});
  EXPECT_EQ(journal, (std::vector<std::string>{"token begins", "a", "token ends"}));
}

TEST_F(ChannelTest, FailingListenerIsLoggedAndTheOthersStillRun) {
  auto& a = MakeReceiver("a");
  auto& b = MakeReceiver("b");
  // The throw comes after the journal entry, so "a" is expected even though its listener fails.
  // The logged text joins the channel's name with the exception's message.
  a.during = [] { throw std::runtime_error("broken listener"); };
  Settings::AddEventListener(Settings::Type::MENU_CLOSE, {&a, &Receiver::OnSettings});
  Settings::AddEventListener(Settings::Type::MENU_CLOSE, {&b, &Receiver::OnSettings});
  LogCapture log;
  Publish(Settings::Type::MENU_CLOSE);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Exception in SettingsEvent: broken listener"));
}

TEST_F(ChannelTest, DestroyedHostTakesItsRegistrationsAlong) {
  auto& a = MakeReceiver("a");
  Settings::AddEventListener(Settings::Type::MENU_OPEN, {&a, &Receiver::OnSettings});
  ASSERT_TRUE(Settings::HasInstance());
  Destroy(settingsHost);
  // Destroy is followed by a frame so that the removal has taken effect before the host is looked
  // for.
  backend.StepFrame();
  EXPECT_FALSE(Settings::HasInstance());

  // With no host the operations log the channel's message and do nothing.
  {
    LogCapture log;
    Publish(Settings::Type::MENU_OPEN);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Settings prefab is missing!"));
  }
  // A new host gets a fresh, empty channel: the old registration is gone.
  GameObject::Create("Settings 2").AddComponent<SettingsStandIn>();
  // The receiver a still exists here, so the empty journal shows that its registration went with
  // the old host, not that the receiver was skipped.
  Publish(Settings::Type::MENU_OPEN);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Settings::ListenerCount(Settings::Type::MENU_OPEN), 0u);
}

TEST_F(ChannelTest, ChannelOnAKeptHostSurvivesSceneLoads) {
  DontDestroyOnLoad(*settingsHost);
  auto& a = GameObject::Create("Receiver").AddComponent<Receiver>();
  // The receiver has to be kept as well as the host: one that left the world is skipped, and the
  // test would then fail for a reason unrelated to the channel.
  DontDestroyOnLoad(a.gameObject());
  a.journal = &journal;
  a.tag = "a";
  SceneManager::SetBuildList({{"One", [] { GameObject::Create("one"); }}, {"Two", [] { GameObject::Create("two"); }}});
  Settings::AddEventListener(Settings::Type::LOGOUT, {&a, &Receiver::OnSettings});
  SceneManager::LoadSceneNow("One");
  SceneManager::LoadSceneNow("Two");
  Publish(Settings::Type::LOGOUT);
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(ChannelTest, ReceiverThatLeftTheWorldIsSkipped) {
  auto& a = MakeReceiver("a");
  auto& b = MakeReceiver("b");
  Settings::AddEventListener(Settings::Type::MENU_OPEN, {&a, &Receiver::OnSettings});
  Settings::AddEventListener(Settings::Type::MENU_OPEN, {&b, &Receiver::OnSettings});
  // The listener is deliberately not removed, so its registration outlives the object. The
  // reference a must not be used after the following frame.
  Destroy(&a.gameObject());
  backend.StepFrame();
  Publish(Settings::Type::MENU_OPEN);
  EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
}

// The host rule and missing-host message of each channel.
TEST(ChannelHostTest, EachChannelFindsItsHostOrLogsItsMessage) {
  // This test stands outside the fixture, so it silences the console and resets the world itself.
  Log::SetConsole(false);
  struct Case {
    const char* channel;
    std::function<void()> publish;
    // Adds the one host kind the channel accepts. It also serves as the key by which the loop
    // below leaves that kind out of the unrelated object.
    std::function<void(GameObject&)> makeHost;
    const char* message;
    LogLevel level;
  };
  auto service = [](GameObject& o) { o.AddComponent<ServiceClientStandIn>(); };
  auto bootstrap = [](GameObject& o) { o.AddComponent<BootstrapStandIn>(); };
  auto settings = [](GameObject& o) { o.AddComponent<SettingsStandIn>(); };
  auto transition = [](GameObject& o) { o.AddComponent<TransitionStandIn>(); };
  const char* zubrak = "Zubrak prefab is missing!";
  // Fifteen of the eighteen rows share the service host, its message and the Warning level.
  // IntegrativeContainerEvent has the same message but needs the bootstrap host, while
  // SettingsEvent and TransitionEvent log their own messages as errors. A new channel needs a row
  // here to be covered.
  std::vector<Case> cases = {
      {"RestAPIEvent", [] { RestAPIEvent::InvokeEvent(RestAPIEvent::Type::INIT, {}); }, service, zubrak, LogLevel::Warning},
      {"Token_CreateTokenEvent", [] { Token_CreateTokenEvent::InvokeEvent(Token_CreateTokenEvent::Type::CREATE_TOKEN, {}); }, service, zubrak, LogLevel::Warning},
      {"Token_GetStatusEvent", [] { Token_GetStatusEvent::InvokeEvent(Token_GetStatusEvent::Type::GET_STATUS, {}); }, service, zubrak, LogLevel::Warning},
      {"Token_KillTokenEvent", [] { Token_KillTokenEvent::InvokeEvent(Token_KillTokenEvent::Type::KILL_TOKEN, {}); }, service, zubrak, LogLevel::Warning},
      {"Token_LoginEvent", [] { Token_LoginEvent::InvokeEvent(Token_LoginEvent::Type::LOGIN, {}); }, service, zubrak, LogLevel::Warning},
      {"AppConfig_GetAppConfigEvent", [] { AppConfig_GetAppConfigEvent::InvokeEvent(AppConfig_GetAppConfigEvent::Type::GET_APP_CONFIG, {}); }, service, zubrak, LogLevel::Warning},
      {"ServerStatus_GetServerStatusEvent", [] { ServerStatus_GetServerStatusEvent::InvokeEvent(ServerStatus_GetServerStatusEvent::Type::GET_SERVER_STATUS, {}); }, service, zubrak, LogLevel::Warning},
      {"AppState_GetAppStatesEvent", [] { AppState_GetAppStatesEvent::InvokeEvent(AppState_GetAppStatesEvent::Type::GET_APP_STATES, {}); }, service, zubrak, LogLevel::Warning},
      {"AppState_LoadAppStateEvent", [] { AppState_LoadAppStateEvent::InvokeEvent(AppState_LoadAppStateEvent::Type::LOAD_APP_STATE, {}); }, service, zubrak, LogLevel::Warning},
      {"AppState_SaveAppStateEvent", [] { AppState_SaveAppStateEvent::InvokeEvent(AppState_SaveAppStateEvent::Type::SAVE_APP_STATE, {}); }, service, zubrak, LogLevel::Warning},
      {"AppState_RemoveAppStateEvent", [] { AppState_RemoveAppStateEvent::InvokeEvent(AppState_RemoveAppStateEvent::Type::REMOVE_APP_STATE, {}); }, service, zubrak, LogLevel::Warning},
      {"Ranking_GetRankingEvent", [] { Ranking_GetRankingEvent::InvokeEvent(Ranking_GetRankingEvent::Type::GET_RANKING, {}); }, service, zubrak, LogLevel::Warning},
      {"Ranking_SaveRankEvent", [] { Ranking_SaveRankEvent::InvokeEvent(Ranking_SaveRankEvent::Type::SAVE_RANK, {}); }, service, zubrak, LogLevel::Warning},
      {"Metric_GetCounterEvent", [] { Metric_GetCounterEvent::InvokeEvent(Metric_GetCounterEvent::Type::GET_COUNTER, {}); }, service, zubrak, LogLevel::Warning},
      {"Metric_IncrementCounterEvent", [] { Metric_IncrementCounterEvent::InvokeEvent(Metric_IncrementCounterEvent::Type::INCREMENT_COUNTER, {}); }, service, zubrak, LogLevel::Warning},
      {"SettingsEvent", [] { SettingsEvent::InvokeEvent(SettingsEvent::Type::MENU_OPEN, {}); }, settings, "Settings prefab is missing!", LogLevel::Error},
      {"TransitionEvent", [] { TransitionEvent::InvokeEvent(TransitionEvent::Type::FADE_IN_COMPLETE, {}); }, transition, "Transition object is not exist!", LogLevel::Error},
      {"IntegrativeContainerEvent", [] { IntegrativeContainerEvent::InvokeEvent(IntegrativeContainerEvent::Type::CONTEST_FORM_CLOSED, {}); }, bootstrap, zubrak, LogLevel::Warning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    // Hosts made for the previous row would otherwise still be found, and the missing-host half of
    // this row would log nothing.
    World::Reset();
    {
      // Hosts of the other kinds do not count.
      auto& wrong = GameObject::Create("unrelated");
      for (auto& make : std::vector<std::function<void(GameObject&)>>{service, bootstrap, settings, transition})
        if (make.target_type() != c.makeHost.target_type()) make(wrong);
      LogCapture log;
      c.publish();
      ASSERT_EQ(log.Entries().size(), 1u);
      EXPECT_EQ(log.Entries()[0].text, c.message);
      EXPECT_EQ(log.Entries()[0].level, c.level);
      c.publish();
      EXPECT_EQ(log.Entries().size(), 2u) << "logged each time the instance is asked for and fails";
    }
    {
      // The unrelated object is still in the world, and two lookups have already failed.
      // Publishing without a log entry now shows that the right host is found among the others and
      // that a failed lookup is not remembered.
      auto& host = GameObject::Create("host");
      c.makeHost(host);
      LogCapture log;
      c.publish();
      EXPECT_TRUE(log.Entries().empty());
      EXPECT_EQ(host.components().size(), 2u) << "the channel is attached to its host";
    }
  }
  // There is no fixture tear-down to remove the last row's objects, so they are cleared here
  // before another test runs.
  World::Reset();
}

}  // namespace
}  // namespace hopsa::test
