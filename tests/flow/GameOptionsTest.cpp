// The game's command-line options: the input script, the emulated phone and
// the perfect player.
#include <cstdio>
#include <fstream>

#include "engine/GameObject.h"
#include "engine/MemoryPreferences.h"
#include "engine/Services.h"
#include "game/options/PlayerOptions.h"
#include "flow/FlowFixture.h"
#include "game/level/sim/AutoPlayer.h"
#include "game/shell/HomeController.h"
#include "engine/ui/Selectable.h"

namespace hopsa::test {
namespace {

// Checks how a JSON input script becomes timed inputs, how they reach the game, and what the other
// start options change. The first two tests call ParseInputScript on its own. The rest use a
// fixture that can write a script to a temporary file, pass it to ApplyGameOptions and step the
// headless backend, while an EdgeProbe in the world records what the game sees in each frame.
// Options are applied before the frames run, and some of them reach static state such as
// PlayerOptions.
TEST(InputScript, ReadsKeysAndClicks) {
  std::string error;
  auto inputs = ParseInputScript(R"([{"time":1.5,"key":"Space"},{"time":2,"click":[640,360.5]},
                                      {"time":0,"key":"Enter"},{"time":3,"text":"kája"},
                                      {"time":4,"key":"Left","stamp":3.996},{"time":5,"touch":[30,40],"stamp":4.99},
                                      {"time":6,"window":[390,844]}])",
                                 error);
  ASSERT_TRUE(inputs) << error;
  // The inputs keep the order of the script, not of their times: the entry at time 0 is written
  // third and is found at index 2.
  ASSERT_EQ(inputs->size(), 7u);
  EXPECT_EQ((*inputs)[5].touch, (Vec2{30, 40}));
  EXPECT_EQ((*inputs)[5].stamp, 4.99);
  EXPECT_FALSE((*inputs)[5].click);
  EXPECT_EQ((*inputs)[6].window, (Vec2{390, 844}));
  EXPECT_FALSE((*inputs)[0].stamp);
  EXPECT_EQ((*inputs)[4].stamp, 3.996);
  EXPECT_EQ((*inputs)[3].text, "kája");
  EXPECT_EQ((*inputs)[0].time, 1.5);
  EXPECT_EQ((*inputs)[0].key, Key::Space);
  EXPECT_FALSE((*inputs)[0].click);
  EXPECT_EQ((*inputs)[1].click, (Vec2{640, 360.5f}));
  EXPECT_FALSE((*inputs)[1].key);
  // The script's name "Enter" gives Key::Return.
  EXPECT_EQ((*inputs)[2].key, Key::Return);
  // An empty list is a valid script without inputs, so the result holds a value; a refused script
  // yields none.
  EXPECT_TRUE(ParseInputScript("[]", error)->empty());
}

TEST(InputScript, RefusesBadScriptsSayingWhichEntryAndWhy) {
  // The number in a message is the entry's index from 0, so the bad key in the second entry is
  // reported as "input 1". Some messages are cut short, since only the beginning of the error is
  // compared.
  const std::pair<const char*, const char*> cases[] = {
      {"", "the input script is not JSON"},
      {"[{\"time\":1,\"key\":\"Space\"}", "the input script is not JSON"},
      {"{\"time\":1,\"key\":\"Space\"}", "the input script must be a JSON list"},
      {"[3]", "input 0: must be an object"},
      {"[{\"key\":\"Space\"}]", "input 0: time must be a number of seconds, 0 or more"},
      {"[{\"time\":\"1\",\"key\":\"Space\"}]", "input 0: time must be a number"},
      {"[{\"time\":-1,\"key\":\"Space\"}]", "input 0: time must be a number"},
      {"[{\"time\":1}]", "input 0: needs exactly one of key, click, touch, text and window"},
      {"[{\"time\":1,\"key\":\"Space\",\"click\":[1,2]}]", "input 0: needs exactly one of key, click, touch, text and window"},
      {"[{\"time\":1,\"text\":\"ab\",\"key\":\"Space\"}]", "input 0: needs exactly one of key, click, touch, text and window"},
      {"[{\"time\":1,\"text\":5}]", "input 0: text must be a string"},
      {"[{\"time\":1,\"key\":\"Space\"},{\"time\":2,\"key\":\"Jump\"}]", "input 1: unknown key \"Jump\""},
      {"[{\"time\":1,\"key\":7}]", "input 0: unknown key 7"},
      {"[{\"time\":1,\"click\":[1]}]", "input 0: click must be [x, y] in window pixels"},
      {"[{\"time\":1,\"click\":[1,\"2\"]}]", "input 0: click must be [x, y]"},
      {"[{\"time\":1,\"key\":\"Space\",\"type\":\"High\"}]", "input 0: unknown field 'type'"},
      {"[{\"time\":1,\"key\":\"Space\",\"stamp\":1.5}]", "input 0: stamp must be a number of seconds from 0"},
      {"[{\"time\":1,\"click\":[1,2],\"stamp\":-0.1}]", "input 0: stamp must be a number"},
      {"[{\"time\":1,\"key\":\"Space\",\"stamp\":\"0.5\"}]", "input 0: stamp must be a number"},
      {"[{\"time\":1,\"text\":\"ab\",\"stamp\":0.5}]", "input 0: only a key, a click or a touch has a stamp"},
      {"[{\"time\":1,\"window\":[390,844],\"stamp\":0.5}]", "input 0: only a key, a click or a touch"},
      {"[{\"time\":1,\"touch\":[1,2],\"window\":[390,844]}]", "input 0: needs exactly one of"},
      {"[{\"time\":1,\"touch\":[1]}]", "input 0: touch must be [x, y] in window pixels"},
      {"[{\"time\":1,\"window\":[0,844]}]", "input 0: window must be [width, height] in whole pixels"},
      {"[{\"time\":1,\"window\":[390.5,844]}]", "input 0: window must be [width, height]"},
      {"[{\"time\":1,\"window\":[390,100000]}]", "input 0: window must be [width, height]"},
      {"[{\"time\":1,\"window\":\"390x844\"}]", "input 0: window must be [width, height]"},
  };
  for (auto [text, message] : cases) {
    // A new string for each case, so that a message left by the case before cannot pass for this
    // one's.
    std::string error;
    EXPECT_FALSE(ParseInputScript(text, error)) << text;
    // rfind with position 0 can match only at the very start: it returns 0 if the error begins
    // with the message, npos otherwise.
    EXPECT_EQ(error.rfind(message, 0), 0u) << text << " -> " << error;
  }
}

// Notes the frame and clock reading of every key and mouse-button change.
struct EdgeProbe : Component {
  struct Edge {
    std::string what;
    int frame;
    double time;
    double pressTime;  // the press's own time as the game reads it
  };
  // Grows frame by frame, and within a frame in the order of the note calls below; the tests find
  // their entries by index.
  std::vector<Edge> seen;
  void Update() override {
    // The label's first letter picks the clock: 'm' reads the pointer's press time, any other
    // label that of Space. A "typed" entry therefore carries Space's time, not one of its own, and
    // a new mouse label must begin with 'm'.
    auto note = [this](bool happened, const char* what) {
      if (happened)
        seen.push_back({what, Time::frameCount, Time::timeAsDouble,
                        what[0] == 'm' ? Input::GetPointerDownTime() : Input::GetKeyDownTime(Key::Space)});
    };
    note(Input::GetKeyDown(Key::Space), "space down");
    note(Input::GetKeyUp(Key::Space), "space up");
    note(Input::GetMouseButtonDown(0), "mouse down");
    note(Input::GetMouseButtonUp(0), "mouse up");
    note(!Input::inputString().empty(), "typed");
    if (!Input::inputString().empty()) typed += Input::inputString();
  }
  std::string typed;
};

// Gives each test a script file of its own and removes it afterwards.
class GameOptionsTest : public FlowTest {
 protected:
  std::string WriteFile(const std::string& text) {
    // The running test's name is part of the path, so different tests do not overwrite each
    // other's script. A second call in the same test replaces the first file.
    path = ::testing::TempDir() + "hopsa_inputs_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(path) << text;
    return path;
  }
  void TearDown() override {
    // The path stays empty in a test that wrote no script.
    if (!path.empty()) std::remove(path.c_str());
    FlowTest::TearDown();
  }
  std::string path;
};

TEST_F(GameOptionsTest, ScriptedPressGoesDownAtOrAfterItsTimeAndUpInTheNextFrame) {
  GameOptions o;
  o.inputsFile = WriteFile(R"([{"time":0.05,"key":"Space"},{"time":0.1,"click":[10,20]},{"time":0.15,"text":"ab"}])");
  std::string error;
  ASSERT_TRUE(ApplyGameOptions(o, error)) << error;
  auto& probe = GameObject::Create("Probe").AddComponent<EdgeProbe>();
  backend.RunUntil(0.2);
  // The key and the click give two entries each, down and up, and the text one: 2 + 2 + 1 = 5.
  ASSERT_EQ(probe.seen.size(), 5u);
  const double step = backend.frameTime();
  // 0 and 2 are the indices of the presses; each release follows directly after its press.
  for (size_t i : {0u, 2u}) {
    const double due = i == 0 ? 0.05 : 0.1;
    const auto& down = probe.seen[i];
    const auto& up = probe.seen[i + 1];
    SCOPED_TRACE(down.what);
    // The two checks hold the frame from both sides. With frames 1/64 s apart from 0, a press due
    // at 0.05 would come at 0.0625, since the frame before, 0.046875, is still too early.
    EXPECT_GE(down.time, due);
    EXPECT_LT(down.time - step, due);  // the first frame at or after the time
    EXPECT_EQ(up.frame, down.frame + 1);
  }
  EXPECT_EQ(probe.seen[0].what, "space down");
  EXPECT_EQ(probe.seen[1].what, "space up");
  EXPECT_EQ(probe.seen[2].what, "mouse down");
  EXPECT_EQ(probe.seen[3].what, "mouse up");
  // The pointer stays where the click put it after the button is up.
  EXPECT_EQ(Input::mousePosition(), (Vec2{10, 20}));
  EXPECT_EQ(probe.seen[4].what, "typed");  // in one frame, the first at or after its time
  EXPECT_GE(probe.seen[4].time, 0.15);
  EXPECT_EQ(probe.typed, "ab");
}

// A stamp is the press's own time, read by the game in the frame that
// delivers it; a press without one reads as its frame's time.
TEST_F(GameOptionsTest, AStampedPressCarriesItsOwnTime) {
  GameOptions o;
  o.inputsFile = WriteFile(R"([{"time":0.05,"key":"Space","stamp":0.041},{"time":0.1,"click":[10,20],"stamp":0.095},
                               {"time":0.15,"key":"Space"}])");
  std::string error;
  ASSERT_TRUE(ApplyGameOptions(o, error)) << error;
  auto& probe = GameObject::Create("Probe").AddComponent<EdgeProbe>();
  backend.RunUntil(0.2);
  // Three presses with their releases, so the presses are at 0, 2 and 4.
  ASSERT_EQ(probe.seen.size(), 6u);
  EXPECT_EQ(probe.seen[0].what, "space down");
  EXPECT_NEAR(probe.seen[0].pressTime, 0.041, 1e-6);
  EXPECT_EQ(probe.seen[2].what, "mouse down");
  EXPECT_NEAR(probe.seen[2].pressTime, 0.095, 1e-6);
  EXPECT_EQ(probe.seen[4].what, "space down");
  // The same key was pressed before with a stamp of 0.041; this press must not inherit it.
  EXPECT_EQ(probe.seen[4].pressTime, probe.seen[4].time);
}

// A script whose presses carry stamps stands for a backend that stamps its
// events, and makes judging by timestamp the default; one without keeps
// frame judging, as headless scripts always had.
TEST_F(GameOptionsTest, AStampedScriptMakesTimestampJudgingTheDefault) {
  // One stamp anywhere in the script is enough, as the second case shows, and a stamp equal to the
  // entry's time counts too.
  const std::pair<const char*, bool> cases[] = {
      {R"([{"time":0.05,"key":"Left"},{"time":0.1,"text":"a"}])", false},
      {R"([{"time":0.05,"key":"Left"},{"time":0.1,"key":"Right","stamp":0.093}])", true},
      {R"([{"time":0.1,"click":[5,5],"stamp":0.1}])", true},
  };
  for (auto [script, stamped] : cases) {
    SCOPED_TRACE(script);
    // New preferences and a cleared flag for each case: without them the third could pass on what
    // the second left behind.
    Services::SetPreferences(std::make_shared<MemoryPreferences>());
    PlayerOptions::SetStampedInput(false);
    GameOptions o;
    o.inputsFile = WriteFile(script);
    std::string error;
    ASSERT_TRUE(ApplyGameOptions(o, error)) << error;
    EXPECT_EQ(PlayerOptions::Current().judgeByTimestamp, stamped);
  }
  // The flag is static and not part of the fixture, so it is cleared before the options are
  // reloaded.
  PlayerOptions::SetStampedInput(false);
  PlayerOptions::Reload();
}

TEST_F(GameOptionsTest, UnreadableOrBadScriptsStopTheRunWithAReason) {
  GameOptions o;
  std::string error;
  // This name is not stored in the fixture's path, so TearDown removes only the script written
  // below.
  o.inputsFile = ::testing::TempDir() + "no_such_inputs.json";
  EXPECT_FALSE(ApplyGameOptions(o, error));
  EXPECT_EQ(error, "cannot read the input script " + *o.inputsFile);
  o.inputsFile = WriteFile(R"([{"time":1,"key":"Jump"}])");
  EXPECT_FALSE(ApplyGameOptions(o, error));
  // The parser's own message, with the file's path in front.
  EXPECT_EQ(error, *o.inputsFile + ": input 0: unknown key \"Jump\"");
  // A refused script leaves no event queued.
  EXPECT_EQ(backend.PendingEvents(), 0u);
}

TEST_F(GameOptionsTest, ScriptAndPerfectPlayerNeedTheHeadlessBackend) {
  backend.Detach();
  std::string error;
  GameOptions script;
  // An empty list is a valid script, so the absent backend is the only reason left to refuse it.
  script.inputsFile = WriteFile("[]");
  EXPECT_FALSE(ApplyGameOptions(script, error));
  EXPECT_EQ(error, "--inputs needs --headless");
  GameOptions autoplay;
  autoplay.autoplay = true;
  EXPECT_FALSE(ApplyGameOptions(autoplay, error));
  EXPECT_EQ(error, "--autoplay needs --headless");
  // The checks above are EXPECTs, which let the test continue after a failure, so the backend is
  // attached again either way.
  backend.Attach();
}

TEST_F(GameOptionsTest, PerfectPlayerStaysForTheWholeRun) {
  GameOptions o;
  o.autoplay = true;
  std::string error;
  ASSERT_TRUE(ApplyGameOptions(o, error)) << error;
  // Home comes first so that the perfect player has to be there after a change of scene, not just
  // in the first one entered.
  Enter("Home");
  Enter("Level");
  EXPECT_NE(World::Get().FindObjectOfType<AutoPlayer>(), nullptr);
}

TEST_F(GameOptionsTest, EmulatedPhoneHasThePhonesIdentityAndTouchesFromTheMouse) {
  EXPECT_EQ(ParseEmulatedPlatform("android"), RuntimePlatform::Android);
  EXPECT_EQ(ParseEmulatedPlatform("ios"), RuntimePlatform::IPhone);
  // Names are matched with their case, and the desktop is not a phone to emulate.
  EXPECT_FALSE(ParseEmulatedPlatform("Android"));
  EXPECT_FALSE(ParseEmulatedPlatform("desktop"));

  GameOptions o;
  o.emulate = RuntimePlatform::Android;
  std::string error;
  ASSERT_TRUE(ApplyGameOptions(o, error)) << error;
  EXPECT_TRUE(Application::isMobilePlatform());
  EXPECT_TRUE(Input::mouseAsTouch());
  // The home screen's keyboard hint gives way to the touch hint.
  Enter("Home");
  // Both hints must exist before the lines below dereference them.
  ASSERT_NE(Named("KeyboardHint"), nullptr);
  ASSERT_NE(Named("TouchHint"), nullptr);
  EXPECT_FALSE(Named("KeyboardHint")->activeSelf());
  EXPECT_TRUE(Named("TouchHint")->activeSelf());
  // A click is a tap: it presses the play control.
  ClickAt(CentreOf(*HomeController::Instance->button));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level Select");
}

}  // namespace
}  // namespace hopsa::test
