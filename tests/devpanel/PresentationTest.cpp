#include <cmath>

#include "DevPanelSupport.h"
#include "engine/SpriteRenderer.h"
#include "game/level/Fader.h"
#include "game/level/NightmareDarkness.h"
#include "game/level/presentation/HorizontalMove.h"

namespace hopsa::test {
namespace {

// Frames of 0.1 s (the fixture's rate); the first frame of a world does not
// move the clock, so every test steps it once before timing anything.
class PresentationTest : public DevPanelFixture {
 protected:
  void SetUp() override {
    DevPanelFixture::SetUp();
    backend.StepFrame();
  }
  void Seconds(double s) { backend.StepFrames(static_cast<int>(std::lround(s * 10))); }
};

HorizontalMove& MakePiece(float x, float width, float speed) {
  GameObject& o = GameObject::Create("Background");
  o.transform.localPosition = {x, 1.5f, 0};
  return o.AddComponent<HorizontalMove>([&](HorizontalMove& h) {
    h.width = width;
    h.speed = speed;
  });
}

TEST_F(PresentationTest, BackgroundPieceScrollsAtTheMachinesPaceAndWraps) {
  Machine& m = MakeIdleMachine();
  struct Case {
    float x, timeScale;
    double seconds;
    float expected;
  } cases[] = {
      {0, 1, 1, -5},          // 5 units left per second
      {0, 2, 1, -2.5f},       // a slower level scrolls more slowly
      {0, 0.5f, 1, -10},
      {-19.8f, 1, 0.1, 19.7f},  // from just below -20 to just below 20
      {-15, 1, 1, -20},       // exactly at -width it has not left yet
      {0, 0, 1, 0},           // a stopped clock stands still
  };
  for (const Case& c : cases) {
    m.timeScale = c.timeScale;
    HorizontalMove& piece = MakePiece(c.x, 20, -5);  // moves from its first frame on
    Seconds(c.seconds);
    EXPECT_NEAR(piece.transform().localPosition.x, c.expected, 1e-4) << c.x << " at " << c.timeScale;
    EXPECT_FLOAT_EQ(piece.transform().localPosition.y, 1.5f);
    Destroy(piece.gameObject());
  }
}

TEST_F(PresentationTest, TwoPiecesFormAnEndlessStrip) {
  MakeIdleMachine();
  HorizontalMove& a = MakePiece(0, 12.8f, -3);
  HorizontalMove& b = MakePiece(12.8f, 12.8f, -3);
  for (int frame = 0; frame < 200; ++frame) {
    backend.StepFrame();
    float xa = a.transform().localPosition.x, xb = b.transform().localPosition.x;
    ASSERT_GE(std::min(xa, xb), -12.8f) << frame;
    ASSERT_LT(std::max(xa, xb), 12.8f + 0.3f + 1e-3f) << frame;
    ASSERT_NEAR(std::fabs(xa - xb), 12.8f, 1e-3) << frame;  // never a gap, never an overlap
  }
}

TEST_F(PresentationTest, BackgroundWithoutAMachineRunsAtItsOwnPace) {
  HorizontalMove& piece = MakePiece(0, 20, -5);
  Seconds(1);
  EXPECT_NEAR(piece.transform().localPosition.x, -5, 1e-4);
}

class FaderTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    hint = &GameObject::Create("Hint");
    sprite = &hint->AddComponent<SpriteRenderer>();
    fader = &hint->AddComponent<Fader>();
    backend.StepFrame();
  }
  float Alpha() const { return sprite->color.a; }
  GameObject* hint = nullptr;
  SpriteRenderer* sprite = nullptr;
  Fader* fader = nullptr;
};

TEST_F(FaderTest, FadesInOverOneSecondAfterTheDelay) {
  fader->SetTransparentAndFadeIn(0.5f);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  struct Step {
    double after;  // seconds since the call
    float alpha;
  } steps[] = {{0.5, 0}, {1.0, 0.5f}, {1.3, 0.8f}, {1.5, 1}, {3, 1}};
  double at = 0;
  for (const Step& s : steps) {
    Seconds(s.after - at);
    at = s.after;
    EXPECT_NEAR(Alpha(), s.alpha, 1e-4) << s.after;
  }
  EXPECT_TRUE(hint->activeSelf());
}

TEST_F(FaderTest, FadesOutOverOneSecondAndThenHides) {
  fader->FadeOut();
  Seconds(0.5);
  EXPECT_NEAR(Alpha(), 0.5f, 1e-4);
  EXPECT_TRUE(hint->activeSelf());
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(FaderTest, AFadeThatOutlivesItsFaderEndsQuietly) {
  // The fader fades a picture on another object, and is gone before the fade ends.
  GameObject& owner = GameObject::Create("Owner");
  Fader& remote = owner.AddComponent<Fader>([&](Fader& f) { f.spriteRenderer = sprite; });
  remote.FadeOut();
  Seconds(0.5);
  Destroy(owner);
  Seconds(1);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_TRUE(hint->activeSelf());  // nobody was left to hide anything
}

TEST_F(FaderTest, SetTransparentOnlyClearsTheAlpha) {
  sprite->color = Color{0.2f, 0.4f, 0.6f, 1};
  fader->SetTransparent();
  Seconds(1);
  EXPECT_EQ(sprite->color, (Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(PresentationTest, NightmareDarknessFadesTo95PercentOverFourSeconds) {
  GameObject& overlay = GameObject::Create("NightmareDarkness");
  SpriteRenderer& sprite = overlay.AddComponent<SpriteRenderer>();
  NightmareDarkness& dark = overlay.AddComponent<NightmareDarkness>();
  EXPECT_EQ(NightmareDarkness::Instance.get(), &dark);

  dark.Set(true);
  EXPECT_TRUE(overlay.activeSelf());
  struct Step {
    double after;
    float alpha;
  } steps[] = {{0, 0}, {1, 0.2375f}, {2, 0.475f}, {4, 0.95f}, {6, 0.95f}};
  double at = 0;
  for (const Step& s : steps) {
    Seconds(s.after - at);
    at = s.after;
    EXPECT_NEAR(sprite.color.a, s.alpha, 1e-4) << s.after;
  }

  dark.Set(false);
  EXPECT_FALSE(overlay.activeSelf());

  // The first overlay wins: a second one removes its own object.
  GameObject& second = GameObject::Create("NightmareDarkness2");
  second.AddComponent<SpriteRenderer>();
  second.AddComponent<NightmareDarkness>();
  EXPECT_TRUE(second.IsDestroyed());
  EXPECT_EQ(NightmareDarkness::Instance.get(), &dark);
}

}  // namespace
}  // namespace hopsa::test
