#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "EngineFixture.h"

using namespace hopsa;
using namespace hopsa::test;

namespace {
class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    backend.SetFps(10);
    backend.StepFrame();  // clock at 0, first frame done
    obj = &GameObject::Create("o");
    sprite = &obj->AddComponent<SpriteRenderer>();
  }
  GameObject* obj = nullptr;
  SpriteRenderer* sprite = nullptr;
};
}  // namespace

TEST_F(TweenTest, FadeRunsOverItsDurationAndCompletesOnce) {
  int completions = 0;
  Tweens::Fade(*sprite, 0.0f, 1.0f).OnComplete([&] { ++completions; });
  backend.StepFrames(5);  // created between frames: each following frame advances it by 0.1 s
  EXPECT_NEAR(sprite->color.a, 0.5f, 1e-5);
  backend.StepFrames(5);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartValueUntilItEnds) {
  sprite->color.a = 0.5f;
  Tweens::Fade(*sprite, 1.0f, 1.0f).SetDelay(0.5f);
  sprite->color.a = 0.2f;  // the start value is taken when the delay ends
  backend.StepFrames(4);   // 0.4 s elapsed
  EXPECT_FLOAT_EQ(sprite->color.a, 0.2f);
  backend.StepFrames(6);   // 0.5 s into the fade
  EXPECT_NEAR(sprite->color.a, 0.2f + 0.8f * 0.5f, 1e-5);
}

TEST_F(TweenTest, YoyoLoopGoesThereAndBack) {
  obj->transform.localPosition = {0, 0, 0};
  int done = 0;
  Tweens::LocalMoveY(*obj, 2.0f, 1.0f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
  backend.StepFrames(10);  // 1 s: at the top
  EXPECT_NEAR(obj->transform.localPosition.y, 2.0f, 1e-5);
  backend.StepFrames(5);   // half way back
  EXPECT_NEAR(obj->transform.localPosition.y, 1.0f, 1e-4);
  backend.StepFrames(5);
  EXPECT_NEAR(obj->transform.localPosition.y, 0.0f, 1e-5);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SequencePlaysStepsInOrderWithCallbacks) {
  std::vector<std::string> events;
  auto seq = Tweens::NewSequence();
  seq->Append(Tweens::Handle(Tweens::LocalMoveX(*obj, 1.0f, 0.5f)));
  seq->AppendCallback([&] { events.push_back("middle"); });
  seq->Append(Tweens::Handle(Tweens::Fade(*sprite, 0.0f, 0.5f)));
  seq->OnComplete([&] { events.push_back("end"); });
  backend.StepFrames(3);  // 0.3 s
  EXPECT_GT(obj->transform.localPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
  EXPECT_TRUE(events.empty());
  backend.StepFrames(3);  // 0.6 s
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"middle"}));
  EXPECT_LT(sprite->color.a, 1.0f);
  backend.StepFrames(5);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"middle", "end"}));
}

TEST_F(TweenTest, KillAllStopsWithoutCompleting) {
  int completions = 0;
  Tweens::Fade(*sprite, 0.0f, 1.0f).OnComplete([&] { ++completions; });
  Tweens::LocalMoveX(*obj, 5.0f, 1.0f);
  backend.StepFrames(3);
  float alpha = sprite->color.a;
  Tweens::KillAll(false);
  backend.StepFrames(20);
  EXPECT_FLOAT_EQ(sprite->color.a, alpha);
  EXPECT_LT(obj->transform.localPosition.x, 5.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
  int completions = 0;
  Tweens::Fade(*sprite, 0.0f, 1.0f).OnComplete([&] { ++completions; });
  backend.StepFrame();
  Destroy(obj);
  backend.StepFrames(20);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsCountingFromThatFrame) {
  struct Starter : Component {
    SpriteRenderer* target;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      Tweens::Fade(*target, 0.0f, 0.2f);
    }
  };
  GameObject::Create("s").AddComponent<Starter>([&](Starter& s) { s.target = sprite; });
  backend.StepFrame();  // Start, Update creates the tween; not advanced in this frame
  EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
  backend.StepFrame();
  EXPECT_NEAR(sprite->color.a, 0.5f, 1e-5);
  backend.StepFrame();
  EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
}

// A guarded call-back runs once on completion, and not at all once its
// receiver has left the world (the tween's own target lives on). Recycled
// tween storage must not carry an old call-back into a new tween.
TEST_F(TweenTest, AGuardedCallBackRunsOnlyWhileItsReceiverLives) {
  struct Counter : Component {
    int calls = 0;
    void Done() { ++calls; }
  };
  Counter& kept = GameObject::Create("kept").AddComponent<Counter>();
  GameObject& goneObject = GameObject::Create("gone");
  Counter& gone = goneObject.AddComponent<Counter>();
  Tweens::Fade(*sprite, 0.0f, 0.3f).OnComplete(kept, [&kept] { kept.Done(); });
  Tweens::Fade(*sprite, 0.0f, 0.3f).OnComplete(gone, [&gone] { gone.Done(); });
  backend.StepFrame();
  Destroy(&goneObject);
  backend.StepFrames(5);
  EXPECT_EQ(kept.calls, 1);
  EXPECT_EQ(Tweens::Count(), 0u);

  // Storage of the finished tweens is reused; a plain tween made from it calls nothing.
  for (int i = 0; i < 4; ++i) Tweens::Fade(*sprite, 1.0f, 0.1f);
  backend.StepFrames(3);
  EXPECT_EQ(kept.calls, 1);
}
