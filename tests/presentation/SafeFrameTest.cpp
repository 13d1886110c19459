// The safe frame on views of different shapes, and the view resize.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "presentation/PresentationFixture.h"
#include "template/presentation/ResizeView.h"
#include "template/presentation/SafeFrame.h"

namespace hopsa::test {
namespace {

using safeframe::SafeFrame;

// Checks the rectangle and the two border strips that SafeFrame derives from the camera's view,
// and the camera size that ResizeView sets for narrow screens. A test sets the screen size,
// creates the frame or steps the backend, then reads the transforms. The pointers belong to the
// current world: Restart runs this SetUp and renews `camera`, but `strips` are stale until
// MakeFrame is called again. Restart also returns the screen to 1280 x 720, so each case sets its
// own size afterwards.
class SafeFrameTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    camera = &GameObject::Create("Main Camera").AddComponent<Camera>();
    // Half the view's height, so the view is 10 units high, the number behind the expected values
    // below.
    camera->orthographicSize = 5;
  }
  // The strips are created first because SafeFrame lays them out as soon as it is added; tests
  // read the result without stepping a frame. Strip A takes the right or top side, Strip B the
  // left or bottom.
  SafeFrame& MakeFrame(Vec2 input = {16, 9}) {
    auto& o = GameObject::Create("SafeFrame");
    strips[0] = &GameObject::Create("Strip A", &o).AddComponent<SpriteRenderer>();
    strips[1] = &GameObject::Create("Strip B", &o).AddComponent<SpriteRenderer>();
    return o.AddComponent<SafeFrame>([&](SafeFrame& f) { f.inputDimensions = input; });
  }
  Camera* camera = nullptr;
  SpriteRenderer* strips[2] = {};
};

struct ViewCase {
  const char* name;
  Vec2 screen;       // pixels; the view's aspect
  Vec2 view;         // expected view size
  // View units per input unit: the smaller of width / 16 and height / 9. At 4:3 that is min(13.33
  // / 16, 10 / 9) = 0.833, so the frame is 13.33 x 7.5.
  float ratio;
  Vec2 frame;
  Vec2 strip;        // length, thickness
  // On the frame's edges, half its size from the centre: 7.5 / 2 = 3.75 up and down at 4:3.
  Vec3 position[2];  // strip positions
  // Degrees. Length runs along the strip's own x axis, so side strips are turned by 90 either way
  // to stand upright.
  float rotation[2];
};

TEST_F(SafeFrameTest, FrameAndStripsForViewShapes) {
  const float r43 = (2 * 5.0f * (1200.0f / 900.0f)) / 16;
  const float r21 = 10.0f / 9;
  const ViewCase cases[] = {
      // 16:9 is not narrower than the ratio: bands left and right, 0 thick.
      {"16:9", {1600, 900}, {2 * 5.0f * (1600.0f / 900.0f), 10}, 10.0f / 9,
       {16 * (10.0f / 9), 9 * (10.0f / 9)}, {10, 0},
       {{8 * (10.0f / 9), 0, 0}, {-8 * (10.0f / 9), 0, 0}}, {-90, 90}},
      {"4:3", {1200, 900}, {13.333333f, 10}, r43, {13.333333f, 7.5f}, {13.333333f, 1.25f},
       {{0, 3.75f, 0}, {0, -3.75f, 0}}, {0, 180}},
      {"2:1", {2000, 1000}, {20, 10}, r21, {16 * r21, 10}, {10, (20 - 16 * r21) * 0.5f},
       {{8 * r21, 0, 0}, {-8 * r21, 0, 0}}, {-90, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Must come before MakeFrame, which computes from the current screen at once.
    Canvas::SetScreenSize(c.screen);
    SafeFrame& f = MakeFrame();
    EXPECT_NEAR(f.CameraDimensions().x, c.view.x, 1e-5);
    EXPECT_FLOAT_EQ(f.CameraDimensions().y, c.view.y);
    EXPECT_NEAR(f.ScaleRatio(), c.ratio, 1e-6);
    EXPECT_NEAR(f.FrameDimensions().x, c.frame.x, 1e-5);
    EXPECT_NEAR(f.FrameDimensions().y, c.frame.y, 1e-5);
    EXPECT_NEAR(f.StripDimensions().x, c.strip.x, 1e-5);
    EXPECT_NEAR(f.StripDimensions().y, c.strip.y, 1e-5);
    for (int i = 0; i < 2; ++i) {
      const Transform& t = strips[i]->transform();
      EXPECT_NEAR(t.localPosition.x, c.position[i].x, 1e-5) << "strip " << i;
      EXPECT_NEAR(t.localPosition.y, c.position[i].y, 1e-5) << "strip " << i;
      EXPECT_EQ(t.localRotationZ, c.rotation[i]) << "strip " << i;
      EXPECT_NEAR(t.localScale.x, c.strip.x, 1e-5);
      EXPECT_NEAR(t.localScale.y, c.strip.y, 1e-5);
      // A laid-out strip gets 0 here, while an untouched one keeps its scale of 1.
      EXPECT_EQ(t.localScale.z, 0);
      EXPECT_TRUE(strips[i]->enabled());
    }
    EXPECT_EQ(f.Top(), (Vec3{0, f.FrameDimensions().y / 2, 0}));
    EXPECT_EQ(f.BottomLeft(), (Vec3{-f.FrameDimensions().x / 2, -f.FrameDimensions().y / 2, 0}));
    EXPECT_EQ(f.Right(), (Vec3{f.FrameDimensions().x / 2, 0, 0}));
  }
}

// Repeats the 4:3 case with plain numbers, so a mistake in the table's formulas cannot hide. The
// strip thickness is half of what the frame leaves free: (10 - 7.5) / 2 = 1.25.
TEST_F(SafeFrameTest, FourThreeValuesAsDesigned) {
  Canvas::SetScreenSize({1200, 900});
  SafeFrame& f = MakeFrame();
  EXPECT_NEAR(f.ScaleRatio(), 0.8333333f, 1e-6);
  EXPECT_NEAR(f.FrameDimensions().y, 7.5f, 1e-5);
  EXPECT_NEAR(f.StripDimensions().y, 1.25f, 1e-5);
  EXPECT_NEAR(strips[0]->transform().localPosition.y, 3.75f, 1e-5);
  EXPECT_EQ(strips[1]->transform().localRotationZ, 180);
}

TEST_F(SafeFrameTest, NonPositiveInputDimensionsWarnAndLeaveTheStrips) {
  const Vec2 bad[] = {{0, 9}, {16, 0}, {-16, 9}};
  const char* messages[] = {"Wrong input dimensions 0, 9 !", "Wrong input dimensions 16, 0 !",
                            "Wrong input dimensions -16, 9 !"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(messages[k]);
    Restart();
    Canvas::SetScreenSize({1200, 900});
    // Opened before MakeFrame, since the warning comes while the component is being added, and
    // anew for each case so that an earlier message cannot satisfy the check.
    LogCapture log;
    SafeFrame& f = MakeFrame(bad[k]);
    (void)f;
    EXPECT_TRUE(log.Has(LogLevel::Warning, messages[k]));
    // Default transforms show that bad input leaves the layout step undone, with no partly written
    // strip.
    for (auto* s : strips) {
      EXPECT_EQ(s->transform().localPosition, (Vec3{0, 0, 0}));
      EXPECT_EQ(s->transform().localRotationZ, 0);
      EXPECT_EQ(s->transform().localScale, (Vec3{1, 1, 1}));
    }
  }
}

TEST_F(SafeFrameTest, FollowsTheViewWhenItsSizeChanges) {
  Canvas::SetScreenSize({1600, 900});
  SafeFrame& f = MakeFrame();
  backend().StepFrame();
  EXPECT_EQ(strips[0]->transform().localRotationZ, -90);
  Canvas::SetScreenSize({1200, 900});
  backend().StepFrame();
  EXPECT_NEAR(f.FrameDimensions().y, 7.5f, 1e-5);
  EXPECT_EQ(strips[0]->transform().localRotationZ, 0);
  EXPECT_NEAR(strips[0]->transform().localPosition.y, 3.75f, 1e-5);

  // Hidden strips stay hidden at the next recomputation.
  f.showStrips = false;
  // A new camera size alone also triggers the recomputation. The view becomes 16 x 12, the ratio 1
  // and the frame 16 x 9, so the top strip moves to 4.5 even while hidden.
  camera->orthographicSize = 6;
  backend().StepFrame();
  EXPECT_FALSE(strips[0]->enabled());
  EXPECT_FALSE(strips[1]->enabled());
  EXPECT_NEAR(strips[0]->transform().localPosition.y, 4.5f, 1e-5);
}

TEST_F(SafeFrameTest, SecondFrameDestroysItselfAndFirstIsKept) {
  SceneManager::SetBuildList({{"A", [] {}}, {"B", [] {}}});
  SceneManager::LoadSceneNow("A");
  SafeFrame& first = MakeFrame();
  auto& second = GameObject::Create("SafeFrame copy").AddComponent<SafeFrame>();
  EXPECT_EQ(SafeFrame::SI.get(), &first);
  // Read before any frame is stepped: the object is already marked as destroyed but not yet freed,
  // so `second` can still be used.
  EXPECT_TRUE(second.gameObject().IsDestroyed());
  SceneManager::LoadSceneNow("B");
  backend().StepFrame();
  EXPECT_EQ(SafeFrame::SI.get(), &first);
  EXPECT_TRUE(first.gameObject().keepAcrossLoads());
}

// A view narrower than 16:9 gets a larger size so that its width stays that of 16:9: at 4:3,
// 6.6667 * 1.3333 = 5 * 1.7778 = 8.89 to each side. Wider views keep their size.
TEST_F(SafeFrameTest, ResizeViewWidensNarrowScreensOnly) {
  struct Case {
    Vec2 screen;
    float size;
  } cases[] = {
      {{1200, 900}, 5 * 1.7777778f / (1200.0f / 900.0f)},  // 4:3: 6.6667
      {{2000, 1000}, 5},                                   // 2:1 stays
      {{1600, 900}, 5},                                    // 16:9 stays
  };
  for (const auto& c : cases) {
    Restart();
    Canvas::SetScreenSize(c.screen);
    camera->gameObject().AddComponent<ResizeView>();
    backend().StepFrame();
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.screen.x << "x" << c.screen.y;
  }
  EXPECT_NEAR(5 * 1.7777778f / (1200.0f / 900.0f), 6.6667f, 1e-4);
  // A later change of the screen's shape is followed in the frame that sees
  // it, always from the size the camera had at the start (a widened view is
  // never widened again). The safe frame is older than the camera, as one
  // kept from the first scene is older than a level's camera.
  Restart();
  // The camera from SetUp would be older than the frame, so it is removed and another is made
  // after MakeFrame.
  Destroy(camera->gameObject());
  MakeFrame();
  camera = &GameObject::Create("Level Camera").AddComponent<Camera>();
  camera->orthographicSize = 5;
  auto& resize = camera->gameObject().AddComponent<ResizeView>();
  Canvas::SetScreenSize({2000, 1000});
  // The first step happens on a wide screen, so the starting size of 5 is in place before any
  // widening.
  backend().StepFrame();
  // Two narrow shapes in a row expose repeated widening: 390 x 844 must give about 19.24 from the
  // starting 5, not about 25.65 from the 6.67 of the turn before. The wide turns check that the
  // size comes back down.
  const struct {
    Vec2 screen;
    float size;
  } turns[] = {
      {{1200, 900}, 5 * 1.7777778f / (1200.0f / 900.0f)},
      {{390, 844}, 5 * 1.7777778f / (390.0f / 844.0f)},
      {{844, 390}, 5},
      {{1000, 790}, 5 * 1.7777778f / (1000.0f / 790.0f)},
      {{2000, 1000}, 5},
  };
  for (const auto& t : turns) {
    Canvas::SetScreenSize(t.screen);
    backend().StepFrame();
    EXPECT_FLOAT_EQ(camera->orthographicSize, t.size) << t.screen.x << "x" << t.screen.y;
    EXPECT_EQ(resize.initialOrthographicSize(), 5);
    // The safe frame kept from the start follows in the same frame.
    EXPECT_NEAR(SafeFrame::SI->CameraDimensions().y, 2 * t.size, 1e-4) << t.screen.x << "x" << t.screen.y;
  }
}

}  // namespace
}  // namespace hopsa::test
