// Frame-counted fades of the screen transition and their announcements.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "presentation/PresentationFixture.h"
#include "template/network/events/TransitionEvent.h"
#include "template/presentation/Transition.h"

namespace hopsa::test {
namespace {

// Steps the screen transition frame by frame and checks the overlay's alpha, the number of frames
// and the events that follow. Fade starts a run, progress() tells whether the alpha is moving, and
// the announcement comes after a further delay. The listeners are plain functions with no access
// to the fixture, so they store what they hear, with its clock time, in the global gHeard. SetUp
// empties that list, and a test that uses Restart calls Listen again afterwards.
struct Announcement {
  TransitionEvent::Type type;
  double time;
};
std::vector<Announcement> gHeard;
void OnFadeIn(const TransitionEvent::Response&) { gHeard.push_back({TransitionEvent::Type::FADE_IN_COMPLETE, Time::timeAsDouble}); }
void OnFadeOut(const TransitionEvent::Response&) { gHeard.push_back({TransitionEvent::Type::FADE_OUT_COMPLETE, Time::timeAsDouble}); }

class TransitionTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    gHeard.clear();
    auto& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& o = GameObject::Create("Transition", &canvas);
    overlay = &GameObject::Create("Overlay", &o).AddComponent<Image>();
    overlay->rect().Stretch();
    // Added after its overlay child exists, so the image can be found and coloured on creation.
    transition = &o.AddComponent<Transition>();
  }
  void Listen() {
    TransitionEvent::AddEventListener(TransitionEvent::Type::FADE_IN_COMPLETE, &OnFadeIn);
    TransitionEvent::AddEventListener(TransitionEvent::Type::FADE_OUT_COMPLETE, &OnFadeOut);
  }
  // Steps frames until the fade is over; returns the overlay alpha of each
  // frame in which it advanced.
  std::vector<float> RunFade(int limit = 200) {
    std::vector<float> alphas;
    // Goes on while the fade runs, or until a first alpha is recorded; limit stops a fade that
    // never ends.
    for (int i = 0; i < limit && (transition->progress() || alphas.empty()); ++i) {
      // Read before the step, so the frame that finishes the fade, and switches progress off, is
      // still recorded.
      bool before = transition->progress();
      backend().StepFrame();
      if (before) alphas.push_back(overlay->color.a);
      else if (!transition->progress()) break;
    }
    return alphas;
  }
  Image* overlay = nullptr;
  Transition* transition = nullptr;
};

TEST_F(TransitionTest, OverlayStartsInvisibleBlack) {
  // No frame has been stepped, so the colour is set when the component is created.
  EXPECT_EQ(overlay->color, (Color{0, 0, 0, 0}));
}

TEST_F(TransitionTest, FadeInReachesBlackOnTheNineteenthFrame) {
  Listen();
  transition->Fade(Transition::Type::FADE_IN, false);
  EXPECT_EQ(overlay->color.a, 0);
  std::vector<float> alphas = RunFade();
  ASSERT_EQ(alphas.size(), 19u);
  float expected = 0;
  for (int i = 0; i < 18; ++i) {
    expected += 0.05f;  // the same float steps the fade takes
    EXPECT_EQ(alphas[i], expected) << "frame " << i + 1;
  }
  EXPECT_NEAR(alphas[17], 0.9f, 1e-6);
  // Eighteen steps of 0.05 make 0.9; the nineteenth frame lands on exactly 1 and not on 0.95.
  EXPECT_EQ(alphas[18], 1.0f);
  EXPECT_EQ(overlay->color, (Color{0, 0, 0, 1}));
}

TEST_F(TransitionTest, FadeOutIsBlackAtOnceAndClearsOnTheThirtyThirdFrame) {
  Listen();
  transition->Fade(Transition::Type::FADE_OUT, false);
  EXPECT_EQ(overlay->color, (Color{0, 0, 0, 1})) << "black in the same frame";
  std::vector<float> alphas = RunFade();
  ASSERT_EQ(alphas.size(), 33u);
  EXPECT_GT(alphas[31], 0.0f);
  // Exactly zero, so no trace of black is left over from rounding.
  EXPECT_EQ(alphas[32], 0.0f);
}

TEST_F(TransitionTest, AnnouncementsComeOneTenthOfASecondAfterTheTarget) {
  struct Case {
    Transition::Type type;
    bool preDelay;
    TransitionEvent::Type announced;
    int frames;
  } cases[] = {
      {Transition::Type::FADE_OUT, false, TransitionEvent::Type::FADE_OUT_COMPLETE, 33},
      {Transition::Type::FADE_IN, false, TransitionEvent::Type::FADE_IN_COMPLETE, 19},
      {Transition::Type::FADE_IN, true, TransitionEvent::Type::FADE_IN_COMPLETE, 19},
      {Transition::Type::FADE_OUT, true, TransitionEvent::Type::FADE_OUT_COMPLETE, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.preDelay);
    Restart();
    Listen();
    backend().StepFrame();
    const double start = Time::timeAsDouble;
    // The overlay already holds the fade's starting value during the pause: a fade out is black
    // from the call on.
    const float startAlpha = c.type == Transition::Type::FADE_IN ? 0.0f : 1.0f;
    transition->Fade(c.type, c.preDelay);
    if (c.preDelay) {
      // Nothing changes during the pause.
      while (!transition->progress()) {
        // Limits the pause to 0.5 s plus one frame and also keeps the loop from running forever.
        ASSERT_LT(Time::timeAsDouble, start + 0.5 + backend().frameTime());
        backend().StepFrame();
        // True for the step that ends the pause as well: the fade starts there, but the alpha
        // first moves in the next frame, so the count below stays 19 or 33.
        EXPECT_EQ(overlay->color.a, startAlpha);
      }
      EXPECT_GE(Time::timeAsDouble, start + 0.5);
    }
    int fading = 0;
    while (transition->progress()) {
      backend().StepFrame();
      ++fading;
    }
    EXPECT_EQ(fading, c.frames);
    const double reached = Time::timeAsDouble;
    // Reaching the target announces nothing yet; the event has its own delay.
    EXPECT_TRUE(gHeard.empty());
    while (gHeard.empty() && Time::timeAsDouble < reached + 1) backend().StepFrame();
    ASSERT_EQ(gHeard.size(), 1u);
    EXPECT_EQ(gHeard[0].type, c.announced);
    EXPECT_GE(gHeard[0].time, reached + 0.1 - 1e-9);
    EXPECT_LE(gHeard[0].time, reached + 0.1 + backend().frameTime() + 1e-9);
    backend().StepFrames(60);
    EXPECT_EQ(gHeard.size(), 1u) << "announced once";
  }
}

TEST_F(TransitionTest, AnnouncementWithoutListenersDoesNothing) {
  LogCapture log;
  transition->Fade(Transition::Type::FADE_IN, false);
  // Enough for the whole run: 19 frames of fade and about 6 for the 0.1 s delay.
  backend().StepFrames(60);
  EXPECT_EQ(overlay->color.a, 1.0f);
  EXPECT_TRUE(gHeard.empty());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TransitionTest, NewFadeRestartsAndAnEarlierPostDelayAnnouncesTheCurrentType) {
  Listen();
  transition->Fade(Transition::Type::FADE_IN, false);
  RunFade();  // at black; the announcement is pending
  transition->Fade(Transition::Type::FADE_OUT, true);
  EXPECT_EQ(overlay->color.a, 1.0f);
  // Ten frames are about 0.167 s: past the earlier 0.1 s delay, but well inside the new 0.5 s
  // pause, so the fade out is announced before it has begun.
  backend().StepFrames(10);  // the earlier post-delay runs now, with the new type
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].type, TransitionEvent::Type::FADE_OUT_COMPLETE);
  EXPECT_FALSE(transition->progress());
  // Forty frames in all are about 0.667 s, past the pause, while the 33 frames of the fade out are
  // still running.
  backend().StepFrames(30);  // the pre-delay is over
  EXPECT_TRUE(transition->progress());
}

}  // namespace
}  // namespace hopsa::test
