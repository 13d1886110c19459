// Home standing idle is drawn once and not presented again, and what stays
// on the screen is, pixel for pixel, what drawing the frame anew gives; a
// running level draws every frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Graphics.h"
#include "flow/FlowFixture.h"
#include "game/shell/AppController.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace hopsa::test {
namespace {

class CountingBackend : public HeadlessBackend {
 public:
  int presented = 0;
  void Present() override { ++presented; }
};

class StillFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    Random::InitState(1);
    AppState::levelSO.reset();
    auto r = std::make_unique<OffscreenRenderer>(1280, 720);
    picture = r.get();
    backend.SetRenderer(std::move(r));
    backend.Attach();
    backend.SetFps(60);
    SceneManager::SetBuildList(GameScenes());
  }
  void TearDown() override {
    World::Reset();
    backend.Detach();
  }
  int PresentedOver(int frames) {
    const int before = backend.presented;
    backend.StepFrames(frames);
    return backend.presented - before;
  }

  CountingBackend backend;
  OffscreenRenderer* picture = nullptr;
};

}  // namespace

TEST_F(StillFrameTest, IdleHomeIsNotDrawnAgainAndStaysWhatAFreshDrawingGives) {
  SceneManager::LoadSceneNow(AppController::kHome);
  backend.StepFrames(60);  // pictures and fonts loaded, the focus settled
  EXPECT_EQ(PresentedOver(300), 0);

  OffscreenRenderer fresh(1280, 720);
  ASSERT_TRUE(Graphics::Draw(fresh));  // another renderer: drawn in full
  int differing = 0;
  for (int y = 0; y < 720; y += 3)
    for (int x = 0; x < 1280; x += 3)
      if (!(picture->PixelAt(x, y) == fresh.PixelAt(x, y))) ++differing;
  EXPECT_EQ(differing, 0);

  // A key that moves the focus changes the frame: drawn once, then still again.
  backend.KeyPress(Time::timeAsDouble, Key::Tab);
  EXPECT_GE(PresentedOver(3), 1);
  EXPECT_EQ(PresentedOver(60), 0);
}

TEST_F(StillFrameTest, ARunningLevelIsDrawnEveryFrame) {
  AppState::levelSO = LevelSO{HeroName::Vesna, LevelDifficulty::Nightmare, 2, 1.0f, 4, 1.0f};
  SceneManager::LoadSceneNow(AppController::kLevel);
  backend.StepFrames(10);
  EXPECT_EQ(PresentedOver(120), 120);
}

}  // namespace hopsa::test
