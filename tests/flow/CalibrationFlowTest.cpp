// The adults' screens in the game's own scenes: Home's metronome leads to
// the calibration, where taps at a known lateness against the clicks (and
// then the flashes) are stored as the offsets, a scattered round is refused
// with its spoken request, the reset clears both; the controls screen binds
// a key and a gamepad button and refuses the same key for both inputs.
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "flow/FlowFixture.h"
#include "game/options/PlayerOptions.h"
#include "scenes/CalibrationScene.h"
#include "scenes/ControlsScene.h"

namespace hopsa::test {
namespace {

class CalibrationFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    PlayerOptions::Reload();
  }
  void TearDown() override {
    FlowTest::TearDown();
    PlayerOptions::Reload();
  }

  static CalibrationScreen* Screen() {
    std::vector<CalibrationScreen*> found;
    World::Get().FindObjectsOfType(found);
    return found.empty() ? nullptr : found.front();
  }
  static ControlsScreen* Controls() {
    std::vector<ControlsScreen*> found;
    World::Get().FindObjectsOfType(found);
    return found.empty() ? nullptr : found.front();
  }
  Button* ButtonNamed(const std::string& name) {
    GameObject* o = Named(name);
    return o ? o->GetComponent<Button>() : nullptr;
  }

  // Home, then its calibration entry by a click; the click sound's round starts with Return.
  void OpenCalibration() {
    Enter("Home");
    Button* entry = ButtonNamed("Calibration");
    ASSERT_NE(entry, nullptr);
    ClickAt(CentreOf(*entry));
    ASSERT_TRUE(RunUntilScene(CalibrationScreen::kScene, 2));
    ASSERT_NE(Screen(), nullptr);
  }

  // Runs the current round to its end, tapping `tapLate(i)` seconds after
  // beat i: a click's beat is where the device placed it (read from the
  // sounds played), a flash's is the frame that showed it.
  template <class Late>
  void PlayRound(CalibrationScreen::Phase phase, Key key, Late tapLate, int* beatsSeen = nullptr) {
    CalibrationScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->phase(), phase);
    size_t seenPlays = backend.plays().size();
    int beat = 0;
    bool lit = false;
    for (int frame = 0; frame < 600 * 20 && screen->phase() == phase; ++frame) {
      backend.StepFrame();
      if (phase == CalibrationScreen::Phase::Audio) {
        for (; seenPlays < backend.plays().size(); ++seenPlays) {
          const SoundPlay& p = backend.plays()[seenPlays];
          if (p.source != "calibration") continue;
          backend.KeyPress(p.startTime + tapLate(beat++), key);
        }
      } else {
        const bool now = screen->flashMark && screen->flashMark->activeSelf();
        if (now && !lit) backend.KeyPress(Time::timeAsDouble + tapLate(beat++), key);
        lit = now;
      }
    }
    if (beatsSeen) *beatsSeen = beat;
  }
};

TEST_F(CalibrationFlowTest, TapsAtAKnownLatenessAreStoredAndTheResetClearsThem) {
  OpenCalibration();
  // Finely stepped, so a tap lands within 2 ms of its time.
  backend.SetFps(600);
  Press(Key::Return);  // the start control has the focus
  int clicks = 0, flashes = 0;
  // 48 ms after each click with the high key; the first two are a warm-up
  // (sloppy), one stray tap later on.
  PlayRound(CalibrationScreen::Phase::Audio, Key::Left,
            [](int i) { return i < 2 ? 0.2 : (i == 9 ? -0.15 : 0.048); }, &clicks);
  EXPECT_EQ(clicks, 16);
  EXPECT_NEAR(PlayerOptions::Current().audioOffsetMs, 48, 2);
  EXPECT_NEAR(Services::Preferences().GetFloat("audioOffsetMs"), 48, 2);
  // Shown with how far the taps scattered: the stray and the warm-up do not count.
  ASSERT_TRUE(Screen()->audioValue);
  EXPECT_EQ(Screen()->audioValue->text.rfind("+4", 0), 0u) << Screen()->audioValue->text;
  EXPECT_NE(Screen()->audioValue->text.find(" ms \u00b1"), std::string::npos) << Screen()->audioValue->text;
  // The picture round follows by itself, tapped with a gamepad button.
  ASSERT_TRUE(Screen()->phase() == CalibrationScreen::Phase::Pause);
  backend.RunUntil(Time::timeAsDouble + CalibrationScreen::kPause + 0.01);
  PlayRound(CalibrationScreen::Phase::Visual, PlayerOptions::Current().lowButton, [](int) { return 0.031; },
            &flashes);
  EXPECT_EQ(flashes, 16);
  EXPECT_NEAR(PlayerOptions::Current().visualOffsetMs, 31, 2);
  EXPECT_EQ(Screen()->phase(), CalibrationScreen::Phase::Idle);
  EXPECT_TRUE(Screen()->lastResult().accepted());
  // Between the rounds the keys are the menu's again: the reset by a click.
  Button* reset = ButtonNamed("Reset");
  ASSERT_NE(reset, nullptr);
  ClickAt(CentreOf(*reset));
  EXPECT_EQ(PlayerOptions::Current().audioOffsetMs, 0);
  EXPECT_EQ(PlayerOptions::Current().visualOffsetMs, 0);
  EXPECT_EQ(Services::Preferences().GetFloat("audioOffsetMs", -1), 0);
  EXPECT_EQ(Screen()->audioValue->text, "0 ms");
  // The gamepad's B is the way home.
  Press(Key::PadB);
  EXPECT_TRUE(RunUntilScene("Home", 2));
}

// Judged by timestamp, a tap is measured at its press's own time: at 30
// frames a second the frame's clock would add up to a frame to each tap.
TEST_F(CalibrationFlowTest, WithTimestampJudgingATapCountsAtItsStampNotItsFrame) {
  PlayerOptions o = PlayerOptions::Current();
  o.judgeByTimestamp = true;
  PlayerOptions::Apply(o);
  OpenCalibration();
  backend.SetFps(30);
  Press(Key::Return);
  CalibrationScreen* screen = Screen();
  ASSERT_NE(screen, nullptr);
  size_t seenPlays = backend.plays().size();
  int clicks = 0;
  for (int frame = 0; frame < 30 * 20 && screen->phase() == CalibrationScreen::Phase::Audio; ++frame) {
    backend.StepFrame();
    for (; seenPlays < backend.plays().size(); ++seenPlays) {
      const SoundPlay& p = backend.plays()[seenPlays];
      if (p.source != "calibration") continue;
      ++clicks;
      const double pressed = p.startTime + 0.048;
      backend.KeyPress(pressed, Key::Right, pressed);  // delivered by the first frame at or after it
    }
  }
  EXPECT_EQ(clicks, 16);
  EXPECT_NEAR(PlayerOptions::Current().audioOffsetMs, 48, 1);
}

TEST_F(CalibrationFlowTest, AScatteredRoundIsRefusedWithItsSpokenRequestAndKeepsTheStoredOffset) {
  PlayerOptions options;
  options.audioOffsetMs = 20;
  PlayerOptions::Apply(options);
  OpenCalibration();
  backend.SetFps(600);
  Button* start = ButtonNamed("Start");
  ASSERT_NE(start, nullptr);
  ClickAt(CentreOf(*start));
  // Taps by a mouse press anywhere would do too; here the key, 100 ms either side.
  PlayRound(CalibrationScreen::Phase::Audio, Key::Right, [](int i) { return i % 2 ? 0.1 : -0.1; });
  EXPECT_EQ(Screen()->phase(), CalibrationScreen::Phase::Idle);
  EXPECT_EQ(Screen()->lastResult().verdict, calibration::Verdict::TooWide);
  EXPECT_EQ(PlayerOptions::Current().audioOffsetMs, 20);
  bool spoken = false;
  for (auto& p : backend.plays()) spoken = spoken || (p.source == "speech" && p.clip == "CalibrationRetrySound");
  EXPECT_TRUE(spoken);
  Text* status = Named("Status")->GetComponent<Text>();
  EXPECT_EQ(status->text, "Ťukej přesně s cvaknutím, zkusíme to znovu.");
  EXPECT_EQ(Screen()->startButton->caption, "Znovu");
}

TEST_F(CalibrationFlowTest, WithoutAMeasurementTheDevicesOwnLatencyIsShownNotStored) {
  PlayerOptions options;
  options.audioOffsetMs = 62;
  PlayerOptions::Apply(options);
  Enter(CalibrationScreen::kScene);
  Text* shown = Named("SoundValue")->GetComponent<Text>();
  EXPECT_EQ(shown->text, "+62 ms");  // a measurement is shown as it is
  // A browser's sound device reports its output latency (the backend puts
  // its own device back in the next frame).
  struct BrowserLikeDevice : RecordingAudioDevice {
    double OutputLatency() const override { return 0.045; }
  } device;
  Audio::Device(&device);
  Screen()->ResetOffsets();
  EXPECT_EQ(shown->text, "+45 ms (odhad)");
  EXPECT_EQ(PlayerOptions::Current().audioOffsetMs, 0);
  EXPECT_EQ(Services::Preferences().GetFloat("audioOffsetMs", -1), 0);
  Audio::Device(&backend.audio());
}

TEST_F(CalibrationFlowTest, EscapeStopsARoundAndOnlyThenLeadsHome) {
  OpenCalibration();
  Press(Key::Return);
  ASSERT_EQ(Screen()->phase(), CalibrationScreen::Phase::Audio);
  Press(Key::Escape);
  EXPECT_EQ(Screen()->phase(), CalibrationScreen::Phase::Idle);
  EXPECT_EQ(SceneManager::ActiveSceneName(), CalibrationScreen::kScene);
  EXPECT_TRUE(Named("Idle")->activeSelf());
  EXPECT_EQ(EventSystem::selected(), Screen()->startButton.get());
  EXPECT_EQ(PlayerOptions::Current().audioOffsetMs, 0);
  Press(Key::Escape);
  EXPECT_TRUE(RunUntilScene("Home", 2));
}

TEST_F(CalibrationFlowTest, ThePadsBLeadsHomeFromTheMenusButNotFromALevel) {
  Enter("Level Select");
  Press(Key::PadB);
  EXPECT_TRUE(RunUntilScene("Home", 2));
  Enter("Level");  // there B may be low's button
  Press(Key::PadB);
  backend.StepFrames(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
}

TEST_F(CalibrationFlowTest, PressesOnTheScreenAreTaps) {
  OpenCalibration();
  Press(Key::Return);
  ASSERT_EQ(Screen()->phase(), CalibrationScreen::Phase::Audio);
  // Where the start control was: the round's tap area takes the press.
  backend.RunUntil(Time::timeAsDouble + CalibrationScreen::kLeadIn);
  ClickAt({640, 560});
  ClickAt({100, 100});  // over the (hidden) home button too
  EXPECT_EQ(SceneManager::ActiveSceneName(), CalibrationScreen::kScene);
  int filled = 0;
  for (auto& dot : Screen()->tapDots) filled += dot && dot->color.g > 0.6f && dot->color.r < 0.5f;
  EXPECT_EQ(filled, 2);
}

TEST_F(CalibrationFlowTest, ControlsBindAKeyAndAButtonAndRefuseTheSameKeyForBoth) {
  OpenCalibration();
  Button* controls = ButtonNamed("Controls");
  ASSERT_NE(controls, nullptr);
  ClickAt(CentreOf(*controls));
  ASSERT_TRUE(RunUntilScene(ControlsScreen::kScene, 2));
  ControlsScreen* screen = Controls();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(EventSystem::selected(), screen->highButton.get());

  Press(Key::Return);  // capture for high; Return itself is not the answer
  EXPECT_EQ(screen->capturing(), ControlsScreen::Which::High);
  Press(Key::D);
  EXPECT_EQ(screen->capturing(), ControlsScreen::Which::None);
  EXPECT_EQ(PlayerOptions::Current().highKey, Key::D);
  EXPECT_EQ(Services::Preferences().GetString("highKey"), "D");
  EXPECT_EQ(ControlsScreen::BindingCaption(PlayerOptions::Current(), ControlsScreen::Which::High),
            "D · ovladač X");

  // Low may not take D as well: refused, with a message, nothing stored.
  screen->BeginCapture(ControlsScreen::Which::Low);
  backend.StepFrame();
  Press(Key::D);
  EXPECT_EQ(PlayerOptions::Current().lowKey, Key::Right);
  EXPECT_EQ(Named("Message")->GetComponent<Text>()->text, "D už hraje vysoký tón. Vyber jinou.");

  // Escape while a key is awaited cancels, and stays on the screen.
  screen->BeginCapture(ControlsScreen::Which::High);
  backend.StepFrame();
  Press(Key::Escape);
  EXPECT_EQ(screen->capturing(), ControlsScreen::Which::None);
  EXPECT_EQ(PlayerOptions::Current().highKey, Key::D);
  backend.StepFrames(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), ControlsScreen::kScene);
  EXPECT_TRUE(screen->homeButton->activeSelf());

  // A gamepad drives the screen too: the D-pad down to low, A to capture,
  // and the pressed button becomes low's button.
  EventSystem::SetSelected(screen->highButton.get());
  Press(Key::PadDown);
  EXPECT_EQ(EventSystem::selected(), screen->lowButton.get());
  Press(Key::PadA);
  EXPECT_EQ(screen->capturing(), ControlsScreen::Which::Low);
  Press(Key::PadY);
  EXPECT_EQ(PlayerOptions::Current().lowButton, Key::PadY);
  EXPECT_EQ(PlayerOptions::Current().lowKey, Key::Right);

  // Back to the arrows.
  Button* reset = ButtonNamed("ResetControls");
  ASSERT_NE(reset, nullptr);
  ClickAt(CentreOf(*reset));
  const PlayerOptions defaults;
  EXPECT_EQ(PlayerOptions::Current().highKey, defaults.highKey);
  EXPECT_EQ(PlayerOptions::Current().lowButton, defaults.lowButton);
  EXPECT_EQ(Services::Preferences().GetString("highKey"), "Left");
}

TEST_F(CalibrationFlowTest, OptionsToggleAndVolumeStepAreStored) {
  Enter(ControlsScreen::kScene);
  GameObject* larger = Named("LargerNotes");
  ASSERT_NE(larger, nullptr);
  ClickAt(CentreOf(*larger->GetComponent<Toggle>()));
  EXPECT_TRUE(PlayerOptions::Current().largerNotes);
  // The first "quieter" button is the music's.
  Button* quieter = ButtonNamed("Quieter");
  ASSERT_NE(quieter, nullptr);
  ClickAt(CentreOf(*quieter));
  ClickAt(CentreOf(*quieter));
  EXPECT_FLOAT_EQ(PlayerOptions::Current().musicVolume, 0.8f);
  EXPECT_FLOAT_EQ(Services::Preferences().GetFloat("musicVolume"), 0.8f);
  EXPECT_FLOAT_EQ(PlayerOptions::Current().voiceVolume, 1);
}

}  // namespace
}  // namespace hopsa::test
