// The demo scenes on the headless backend.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/DemoScene.h"

namespace hopsa {
namespace {

class DemoSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Services::ResetToDefaults();
    backend_.Attach();
    Log::SetConsole(false);
    Canvas::SetScreenSize({1280, 720});
    SceneManager::SetBuildList(DemoScenes());
    SceneManager::LoadSceneNow("Demo");
  }
  void TearDown() override { World::Reset(); }

  // A helper that returns a value cannot use ASSERT, so a missing object is reported and the
  // origin returned instead of following a null pointer.
  Vec2 Centre(const char* object) {
    GameObject* o = World::Get().Find(object);
    EXPECT_NE(o, nullptr) << object;
    return o ? o->GetComponent<RectTransform>()->ScreenRect().Center() : Vec2{};
  }
  int CountObjects(const std::string& name) {
    int n = 0;
    // Objects already marked destroyed can still be in the list, so they are left out of the
    // count.
    for (auto& o : World::Get().objects())
      if (o->name == name && !o->IsDestroyed()) ++n;
    return n;
  }

  HeadlessBackend backend_;
};

TEST_F(DemoSceneTest, ClicksOnItsOwnAndOnSpace) {
  // The stops at 0.49 s and 0.55 s bracket the scene's own click at 0.5 s, so a click that comes
  // early or twice fails.
  backend_.RunUntil(0.49);
  EXPECT_TRUE(backend_.plays().empty());
  backend_.RunUntil(0.55);
  ASSERT_EQ(backend_.plays().size(), 1u);
  EXPECT_EQ(backend_.plays()[0].source, "fx");
  EXPECT_EQ(backend_.plays()[0].clip, "Click");
  EXPECT_TRUE(backend_.plays()[0].oneShot);

  backend_.KeyPress(1.0, Key::Space);
  backend_.RunUntil(1.2);
  EXPECT_EQ(backend_.plays().size(), 2u);
  EXPECT_EQ(World::Get().Find("Clicks")->GetComponent<Text>()->text, "Clicks: 2");
}

TEST_F(DemoSceneTest, StarBouncesWithinTheScreen) {
  GameObject* star = World::Get().Find("Star");
  ASSERT_NE(star, nullptr);
  // The limits start far outside the star's range, so the first frame replaces both.
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < 400; ++i) {
    backend_.StepFrame();
    minX = std::min(minX, star->transform.localPosition.x);
    maxX = std::max(maxX, star->transform.localPosition.x);
  }
  // Passing 3.5 on both sides proves that the star turned round at least once; the 4.0 bounds
  // catch a frame that overshoots the edge before the turn.
  EXPECT_LT(minX, -3.5f);
  EXPECT_GT(maxX, 3.5f);
  EXPECT_GE(minX, -4.0f);
  EXPECT_LE(maxX, 4.0f);
}

TEST_F(DemoSceneTest, ButtonsSwitchScenesWithoutCuttingTheirClick) {
  // The button's position is looked up now, while its scene is still loaded, though the click is
  // only due at 1.0 s.
  backend_.Click(1.0, Centre("Next"));
  backend_.RunUntil(1.1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Demo2");
  ASSERT_EQ(backend_.plays().size(), 2u);  // the click at 0.5 s and the button's
  // The button's click keeps sounding after its scene went.
  const auto& voices = backend_.audio().voices();
  // Stops the test here if there is no voice, since the next line dereferences the last entry.
  ASSERT_FALSE(voices.empty());
  EXPECT_FALSE(voices.rbegin()->second.stopped);

  backend_.Click(1.5, Centre("Back"));
  backend_.RunUntil(1.6);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Demo");
  EXPECT_EQ(CountObjects("Audio"), 1);  // the kept sound object is made once
  // After two switches a single canvas shows that the scenes left behind took theirs with them.
  EXPECT_EQ(CountObjects("Canvas"), 1);
}

}  // namespace
}  // namespace hopsa
