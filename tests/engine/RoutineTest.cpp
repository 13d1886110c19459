/*
 * Starts coroutines on a component, steps the backend's clock frame by frame and checks when they
 * resume, in what order and what ends them. A Waiter routine leaves event names and frame numbers
 * in its log, which the test reads back after stepping. StartRoutine runs the body at once up to
 * its first wait, so the frame of the call counts in the expected numbers.
 */
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "EngineFixture.h"

using namespace hopsa;
using namespace hopsa::test;

namespace {
struct Waiter : Component {
  std::vector<std::pair<std::string, int>> log;  // event, frame
  Routine WaitZero() {
    log.push_back({"before", Time::frameCount});
    co_await Wait(0);
    log.push_back({"after0", Time::frameCount});
  }
  Routine WaitSeconds(double s) {
    co_await Wait(s);
    log.push_back({"afterS", Time::frameCount});
  }
  // The counter belongs to the test, so it can still be read after the component is destroyed.
  Routine Forever(int* counter) {
    for (;;) {
      ++*counter;
      co_await NextFrame();
    }
  }
  Routine Child() {
    co_await Wait(0.1);
    log.push_back({"child", Time::frameCount});
  }
  Routine Parent() {
    co_await Child();
    log.push_back({"parent", Time::frameCount});
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine broke");
  }
};

class RoutineTest : public EngineTest {
 protected:
  // Created on first use, so a test can set the frame rate and step the clock before the component
  // exists.
  Waiter& w() {
    if (!waiter) waiter = &GameObject::Create("w").AddComponent<Waiter>();
    return *waiter;
  }
  Waiter* waiter = nullptr;
};
}  // namespace

TEST_F(RoutineTest, AWaitOfZeroStillWaitsOneFrame) {
  backend.StepFrame();
  int frame = Time::frameCount;
  w().StartRoutine(w().WaitZero());
  ASSERT_EQ(w().log.size(), 1u);  // ran at once up to its first wait
  EXPECT_EQ(w().log[0].second, frame);
  backend.StepFrame();
  ASSERT_EQ(w().log.size(), 2u);
  EXPECT_EQ(w().log[1].second, frame + 1);
}

TEST_F(RoutineTest, AWaitResumesInTheFirstFrameWhoseClockReachesItsEnd) {
  backend.SetFps(10);
  backend.StepFrame();  // clock 0
  // The wait ends at 0 + 0.25: the frame at 0.2 is too early, so the one at 0.3 resumes it.
  w().StartRoutine(w().WaitSeconds(0.25));
  backend.StepFrame();  // 0.1
  backend.StepFrame();  // 0.2
  EXPECT_TRUE(w().log.empty());
  backend.StepFrame();  // 0.3
  ASSERT_EQ(w().log.size(), 1u);
  EXPECT_NEAR(Time::timeAsDouble, 0.3, 1e-9);
}

TEST_F(RoutineTest, RoutinesDieWithTheirObject) {
  int counter = 0;
  w().StartRoutine(w().Forever(&counter));
  backend.StepFrames(3);
  int seen = counter;
  Destroy(&w().gameObject());
  backend.StepFrames(3);
  EXPECT_LE(counter, seen + 1);
  EXPECT_EQ(World::Get().scheduler().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingARoutineContinuesAfterItFinishes) {
  backend.StepFrame();
  w().StartRoutine(w().Parent());
  backend.RunUntil(0.5);
  ASSERT_EQ(w().log.size(), 2u);
  EXPECT_EQ(w().log[0].first, "child");
  EXPECT_EQ(w().log[1].first, "parent");
  EXPECT_LE(w().log[1].second - w().log[0].second, 1);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  LogCapture log;
  int counter = 0;
  w().StartRoutine(w().Throws());
  w().StartRoutine(w().Forever(&counter));
  backend.StepFrames(3);
  EXPECT_TRUE(log.Contains("routine broke"));
  // One count comes from StartRoutine itself; reaching 3 needs the loop to go on after the frame
  // in which the other routine threw.
  EXPECT_GE(counter, 3);
  EXPECT_EQ(World::Get().scheduler().Count(), 1u);
}

TEST_F(RoutineTest, InvokesRunWhenDueAndCancelStopsThem) {
  backend.StepFrame();
  std::vector<std::string> calls;
  w().Invoke(0.5, [&] { calls.push_back("a"); });
  // Even a delay of 0 is left to the next frame and not called from within Invoke.
  w().Invoke(0.0, [&] { calls.push_back("zero"); });
  w().Invoke(1.0, [&] { calls.push_back("cancelled"); });
  backend.StepFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"zero"}));
  backend.RunUntil(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"zero", "a"}));
  EXPECT_TRUE(w().IsInvoking());
  w().CancelInvoke();
  EXPECT_FALSE(w().IsInvoking());
  // Runs past 1.0, when the cancelled call would have been due.
  backend.RunUntil(2.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"zero", "a"}));
}
