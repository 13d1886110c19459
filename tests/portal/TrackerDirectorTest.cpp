// The analytics tracker's events and the director's log lines.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "template/network/events/SettingsEvent.h"
#include "template/portal/Director.h"
#include "template/portal/Tracker.h"
#include "template/portal/Zubrak.h"

namespace hopsa::test {
namespace {

// Sends analytics events through the static Tracker and settings publications through
// SettingsEvent, then compares the results with literal expectations. Events end in a recording
// service handed to Services, so their names and parameters can be read back in order. Director
// output is read from a LogCapture, filtered to info level. World, Services, Zubrak and Director
// keep static state between tests, so SetUp clears all of it before a test makes objects.
struct RecordedEvent {
  std::string name;
  AnalyticsParams params;
};
struct RecordingAnalytics : IAnalytics {
  std::vector<RecordedEvent> events;
  void CustomEvent(const std::string& name, const AnalyticsParams& params) override { events.push_back({name, params}); }
};
// Empty on purpose: the director test needs an object that carries the SettingsChannelHost marker,
// not a working settings menu.
struct SettingsStandIn : MarkedComponent<network::events::SettingsChannelHost> {};

class PortalShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    // Has to follow ResetToDefaults, which would otherwise put the default analytics back and
    // leave `events` empty.
    Services::SetAnalytics(analytics);
    Zubrak::ResetStaticState();
    Director::instance.reset();
    backend.Attach();
  }
  // Keeps capture order and drops other levels, so a warning logged along the way does not upset
  // an exact comparison.
  std::vector<std::string> InfoLines() const {
    std::vector<std::string> out;
    for (const LogEntry& e : log.Entries())
      if (e.level == LogLevel::Info) out.push_back(e.text);
    return out;
  }
  void TearDown() override {
    World::Reset();
    Zubrak::ResetStaticState();
    backend.Detach();
  }
  // Held by its concrete type so that tests can read `events` after handing it over.
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  HeadlessBackend backend;
  LogCapture log;
};

TEST_F(PortalShellTest, TrackerSendsTheLabelAndTheBootstrapsVersionOnce) {
  using A = Tracker::Action;
  Tracker::Track(A::HOME_OPEN);  // before the bootstrap exists: no version
  GameObject::Create("Zubrak").AddComponent<Zubrak>([](Zubrak& z) { z.gameVersion = "2.5"; });
  // No frame runs in this test, so the static instance is set by hand; from here on events carry a
  // version.
  Zubrak::instance = World::Get().FindObjectOfType<Zubrak>();
  Tracker::Track(A::SETTINGS_REGISTER);
  Tracker::Track("Custom", 7, "note");
  // Text as the second argument means no level number: the event has no LevelId entry at all, not
  // a zero.
  Tracker::Track("Other", "text");
  // Stops the test on a wrong count, since the lines below index up to events[3].
  ASSERT_EQ(analytics->events.size(), 4u);
  EXPECT_EQ(analytics->events[0].name, "HomeOpen");
  EXPECT_TRUE(analytics->events[0].params.empty());
  EXPECT_EQ(analytics->events[1].name, "SettingsRegister");
  EXPECT_EQ(analytics->events[1].params, (AnalyticsParams{{"Version", "2.5"}}));
  // The level number is a number, not text; the order is LevelId, Comment, Version.
  EXPECT_EQ(analytics->events[2].params,
            (AnalyticsParams{{"LevelId", int32_t{7}}, {"Comment", "note"}, {"Version", "2.5"}}));
  EXPECT_EQ(analytics->events[3].params, (AnalyticsParams{{"Comment", "text"}, {"Version", "2.5"}}));
  const std::pair<Tracker::Action, const char*> labels[] = {
      {A::HOME_OPEN, "HomeOpen"},           {A::SETTINGS_OPEN, "SettingsOpen"},     {A::SETTINGS_CLOSE, "SettingsClose"},
      {A::SETTINGS_LOGIN, "SettingsLogin"}, {A::SETTINGS_LOGOUT, "SettingsLogout"}, {A::SETTINGS_REGISTER, "SettingsRegister"}};
  for (auto [action, name] : labels) EXPECT_EQ(Tracker::label.at(action), name);
}

TEST_F(PortalShellTest, DirectorLogsEachPublicationOnceAndACopyRegistersNothing) {
  using settings::events::SettingsEvent;
  using T = settings::events::SettingsEventType;
  GameObject::Create("Settings").AddComponent<SettingsStandIn>();
  GameObject::Create("Director").AddComponent<Director>();
  // The copy destroys itself and is freed at the end of the frame, so it is
  // watched through a weak handle, not a reference.
  Ref<GameObject> copy = &GameObject::Create("Director copy");
  copy->AddComponent<Director>();
  backend.StepFrame();
  EXPECT_FALSE(copy);
  // `ok` keeps its default status, which the log prints as OK; only `error` is changed, to show
  // that the status comes from the response.
  settings::events::SettingsEventResponse ok, error;
  error.eventStatus = network::events::OperationStatus::ERROR;
  SettingsEvent::InvokeEvent(T::MENU_OPEN, ok);
  SettingsEvent::InvokeEvent(T::MENU_CLOSE, ok);
  SettingsEvent::InvokeEvent(T::TOKEN, ok);
  SettingsEvent::InvokeEvent(T::LOGIN_AUTO, error);
  SettingsEvent::InvokeEvent(T::LOGIN_MANUAL, ok);
  SettingsEvent::InvokeEvent(T::LOGOUT, ok);
  // Six publications must give exactly six lines in order. Had the copy stayed registered, each
  // would be logged twice, making twelve.
  EXPECT_EQ(InfoLines(),
            (std::vector<std::string>{"SettingsMenuOpenHandler eventStatus: OK", "SettingsCloseHandler eventStatus: OK",
                                      "TokenHandler eventStatus: OK", "LoginAutoHandler eventStatus: ERROR",
                                      "LoginManualHandler eventStatus: OK", "LogoutHandler eventStatus: OK"}));
}

}  // namespace
}  // namespace hopsa::test
