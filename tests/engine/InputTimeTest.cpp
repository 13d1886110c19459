// Event times in the engine's input: what a reader gets with and without a
// backend's stamp, and how a backend's clock is put onto the engine clock.
#include "EngineFixture.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Time.h"

namespace hopsa::test {
namespace {

constexpr double kStep = 1 / 64.0;

class InputTime : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    backend.SetFps(64);
    World::Get().SetClock(10.0);
    backend.StepFrame();  // the first frame does not advance the clock
  }
};

TEST_F(InputTime, ReadersGetTheStampOrTheFramesTime) {
  // Scripted at 10.02 (replayed in the frame at 10.03125), one stamped between the frames.
  backend.KeyPress(10.02, Key::Left, 10.021);
  backend.KeyPress(10.02, Key::Right);
  backend.Click(10.02, {5, 5}, 10.0205);
  backend.RunUntil(10.02);
  ASSERT_TRUE(Input::GetKeyDown(Key::Left));
  EXPECT_EQ(Input::GetKeyDownTime(Key::Left), 10.021);
  EXPECT_EQ(Input::GetKeyDownTime(Key::Right), Time::timeAsDouble);  // no stamp: the frame's time
  EXPECT_EQ(Input::GetPointerDownTime(), 10.0205);
  // The release one frame later carries no stamp; a key not pressed reads the frame's time.
  backend.StepFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Left));
  EXPECT_EQ(Input::GetKeyUpTime(Key::Left), Time::timeAsDouble);
  EXPECT_EQ(Input::GetKeyDownTime(Key::Space), Time::timeAsDouble);
  EXPECT_EQ(Input::GetPointerDownTime(), Time::timeAsDouble);
}

TEST_F(InputTime, APressTwiceInOneFrameKeepsTheFirstTime) {
  InputState& in = Input::State();
  in.KeyDown(Key::A, 10.001);
  in.KeyUp(Key::A, 10.002);
  in.KeyDown(Key::A, 10.003);
  EXPECT_EQ(Input::GetKeyDownTime(Key::A), 10.001);
  EXPECT_EQ(Input::GetKeyUpTime(Key::A), 10.002);
  in.TouchEvent(3, {1, 1}, TouchPhase::Began, 10.004);
  in.MouseButton(true, 10.005);
  EXPECT_EQ(Input::GetPointerDownTime(), 10.004);
  EXPECT_EQ(in.touches.at(0).time, 10.004);
  // The next frame forgets them.
  Input::BeginFrame();
  EXPECT_FALSE(in.downTime[static_cast<size_t>(Key::A)].has_value());
  EXPECT_FALSE(in.pointerDownTime.has_value());
}

TEST_F(InputTime, ABackendClockMapsOntoTheEngineClockWithinTheFrame) {
  backend.StepFrame();  // the clock stands at 10 + 2 steps, the previous frame at 10 + 1 step
  const double now = Time::timeAsDouble, before = now - kStep;
  struct Case {
    const char* name;
    double age;  // the event's time before the frame's reading, on the backend's clock
    float timeScale;
    double expected;
  };
  const Case cases[] = {
      {"at the frame's reading", 0, 1, now},
      {"5 ms before", 0.005, 1, now - 0.005},
      {"at half speed, 5 ms real are 2.5 ms of game time", 0.005, 0.5f, now - 0.0025},
      {"read after the frame began", -0.003, 1, now},
      {"older than the previous frame (a stalled frame)", 0.5, 1, before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Time::timeScale = c.timeScale;
    EXPECT_NEAR(EventTimeOnEngineClock(100.0 - c.age, 100.0), c.expected, 1e-9);
  }
  Time::timeScale = 1;
}

}  // namespace
}  // namespace hopsa::test
