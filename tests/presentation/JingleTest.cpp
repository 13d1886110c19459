// The intro jingle: when it plays, skip inputs on each platform, and the
// move to the next scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "presentation/PresentationFixture.h"
#include "support/PngHeader.h"
#include "support/TempDir.h"
#include "template/presentation/Jingle.h"
#include "template/presentation/JingleAnimation.h"

namespace hopsa::test {
namespace {

namespace fs = std::filesystem;
using animation::Jingle;
using animation::JingleAnimation;

// The jingle animation lasts 0.2 s (two frames at 10 per second).
class JingleTest : public PresentationTest {
 protected:
  // The base goes first for a clean world, then the assets are written and Resources is pointed at
  // them. Restart calls this override too, so each case in a loop gets its own directory and clip.
  void SetUp() override {
    PresentationTest::SetUp();
    const TempDir& root = assets.emplace();
    fs::create_directories(root / "Animations");
    for (const char* n : {"Jingle1", "Jingle2"})
      WritePngHeader(root / "Images" / "Intro" / (std::string(n) + ".png"), 256, 256);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything loads it. With "loop" false the state comes to an end, which is what moves the
    // scene on.
    std::ofstream(root / "Animations" / "IntroTest.json")
        << R"({"states":{"Jingle":{"frames":["Images/Intro/Jingle1","Images/Intro/Jingle2"],"fps":10,"loop":false}}})";
    Resources::SetRoot(root.path().string());
    // At 2 s the sound far outlasts the 0.2 s animation, so reaching Home near 0.3 s shows that
    // the animation, not the sound, sets the end.
    clip = Resources::RegisterClip("Sounds/JingleTest", 2.0f);
  }
  void TearDown() override {
    // The world is cleared while the assets still exist, and the usual root is restored before the
    // temporary directory is dropped, so Resources is not left pointing at a directory that is
    // gone.
    PresentationTest::TearDown();
    Resources::SetRoot(HOPSA_ASSETS_DIR);
    assets.reset();
  }
  // Intro (index 0) then Home (index 1). `onChild`: the animator sits on a
  // child with JingleAnimation; otherwise on the jingle's own object.
  void Build(Jingle::Playback playback, bool onChild = true) {
    // A local copy lets the builder capture the pointer by value instead of `this`. SceneManager
    // keeps the builders after Build returns, so they must not refer to its locals.
    const AudioClip* c = clip;
    SceneManager::SetBuildList({
        {"Intro",
         [playback, onChild, c] {
           auto& o = GameObject::Create("Jingle");
           GameObject& animated = onChild ? GameObject::Create("Animation", &o) : o;
           animated.AddComponent<SpriteRenderer>();
           animated.AddComponent<Animator>([](Animator& a) { a.controller = "IntroTest"; });
           if (onChild) animated.AddComponent<JingleAnimation>();
           o.AddComponent<AudioSource>([c](AudioSource& s) { s.clip = c; });
           // Added last, so the animator, the sound source and, on a child, JingleAnimation are
           // already in place when the jingle arrives.
           o.AddComponent<Jingle>([playback](Jingle& j) { j.playback = playback; });
         }},
        {"Home", [] { GameObject::Create("Home"); }},
    });
    SceneManager::LoadSceneNow("Intro");
    jingle = World::Get().FindObjectOfType<Jingle>();
  }
  // Clock reading of the frame that loaded Home (-1 if it never did).
  double RunUntilHome(double until) {
    // Looks at the scene after each step, so the result is a whole frame's time and can lie
    // slightly past the exact moment. Callers therefore allow up to two frames, about 0.033 s at
    // 60 per second.
    while (Time::timeAsDouble < until) {
      backend().StepFrame();
      if (SceneManager::ActiveSceneName() == "Home") return Time::timeAsDouble;
    }
    return -1;
  }
  size_t JinglePlays() const {
    size_t n = 0;
    // The cast is needed because backend() is not const. Plays are listed under the last part of
    // the clip's path, "JingleTest" for "Sounds/JingleTest".
    for (auto& p : const_cast<JingleTest*>(this)->backend().plays())
      if (p.clip == "JingleTest") ++n;
    return n;
  }
  std::optional<TempDir> assets;  // made afresh for every run
  const AudioClip* clip = nullptr;
  // Found again by each Build; the tests use it only while Intro is the active scene.
  Jingle* jingle = nullptr;
};

TEST_F(JingleTest, DisabledLoadsTheNextSceneInTheFirstFrameWithoutSound) {
  Build(Jingle::Playback::DISABLED);
  backend().StepFrame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
  EXPECT_EQ(JinglePlays(), 0u);
}

TEST_F(JingleTest, PlaysAfterOneTenthAndEndsWithTheAnimation) {
  for (auto playback : {Jingle::Playback::DEFAULT, Jingle::Playback::ALWAYS}) {
    for (bool onChild : {true, false}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(playback)) + (onChild ? " child" : " own object"));
      Restart();
      Time::timeScale = 0.5f;  // the jingle puts the clock back to normal speed
      Build(playback, onChild);
      // Checked before any frame is stepped, so the clock must be put right while the scene loads.
      EXPECT_EQ(Time::timeScale, 1.0f);
      // 0.09 s and 0.12 s lie on either side of the 0.1 s delay: silent at the first, exactly one
      // play by the second.
      backend().RunUntil(0.09);
      EXPECT_EQ(JinglePlays(), 0u);
      backend().RunUntil(0.12);
      // Must stop here on failure, because back() on an empty list is undefined.
      ASSERT_EQ(JinglePlays(), 1u);
      EXPECT_GE(backend().plays().back().time, 0.1);
      ASSERT_NE(jingle->animator(), nullptr);
      EXPECT_EQ(jingle->animator()->currentState(), "Jingle");
      EXPECT_TRUE(jingle->animator()->IsPlaying());
      double home = RunUntilHome(2);
      EXPECT_GE(home, 0.3 - 1e-9) << "0.1 s delay plus 0.2 s of animation";
      EXPECT_LT(home, 0.3 + 2 * backend().frameTime());
      EXPECT_EQ(JinglePlays(), 1u);
    }
  }
}

TEST_F(JingleTest, SkipInputsOnTheDesktopAndInTheBrowser) {
  struct Case {
    const char* what;
    RuntimePlatform platform;
    double time;
    std::function<void(HeadlessBackend&, double)> input;
    bool soundBefore;  // the skip comes after the jingle started
  };
  auto click = [](HeadlessBackend& b, double t) { b.Click(t, {100, 100}); };
  auto space = [](HeadlessBackend& b, double t) { b.KeyPress(t, Key::Space); };
  auto tap = [](HeadlessBackend& b, double t) {
    // Press and release are separate events one frame apart: a tap at 0.03 s is lifted at about
    // 0.047 s.
    b.Touch(t, {200, 200}, 0, true);
    b.Touch(t + b.frameTime(), {200, 200}, 0, false);
  };
  const Case cases[] = {
      {"click within 0.1 s", RuntimePlatform::Desktop, 0.05, click, false},
      {"space within 0.1 s", RuntimePlatform::Desktop, 0.0, space, false},
      {"click in the browser", RuntimePlatform::WebGL, 0.03, click, false},
      {"space while playing", RuntimePlatform::WebGL, 0.15, space, true},
      // A phone's browser page: touches come as touches, not as mouse clicks.
      {"a tap in the browser", RuntimePlatform::WebGL, 0.03, tap, false},
      {"a tap on a desktop touch screen", RuntimePlatform::Desktop, 0.15, tap, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    // Comes after Restart, which sets the platform back to Desktop, and before Build, so the
    // jingle loads on the platform under test.
    Application::SetPlatform(c.platform);
    Build(Jingle::Playback::ALWAYS);
    c.input(backend(), c.time);
    // The latest press is at 0.15 s, which allows Home until about 0.183 s. An unskipped jingle
    // needs 0.3 s, so arriving in time proves the skip.
    double home = RunUntilHome(1);
    ASSERT_GT(home, 0);
    // Released one frame after the press; the release is the skip.
    EXPECT_LE(home, c.time + 2 * backend().frameTime() + 1e-9);
    EXPECT_EQ(JinglePlays(), c.soundBefore ? 1u : 0u);
    backend().RunUntil(1.5);
    EXPECT_EQ(JinglePlays(), c.soundBefore ? 1u : 0u) << "a cancelled start never plays";
    // Started at 0.1 s, the 2 s clip would sound until 2.1 s. At 1.5 s it can only be silent
    // because it was stopped, not because it ran out.
    if (c.soundBefore) {
      for (auto& [id, v] : backend().audio().voices())
        EXPECT_TRUE(v.clip != clip || v.stopped) << "the jingle's sound is stopped";
    }
  }
}

TEST_F(JingleTest, OnPhonesAHeldTouchWaitsAndItsReleaseSkips) {
  for (auto platform : {RuntimePlatform::Android, RuntimePlatform::IPhone}) {
    SCOPED_TRACE(RuntimePlatformName(platform));
    Restart();
    Application::SetPlatform(platform);
    Build(Jingle::Playback::ALWAYS);
    backend().KeyPress(0.02, Key::Space);  // keys do not skip on a phone
    backend().Touch(0.05, {200, 200}, 0, true);
    backend().Touch(0.16, {200, 200}, 0, false);
    // The finger is down from 0.05 s to 0.16 s. At 0.15 s the scene must still be Intro, which
    // also shows that the space key did nothing, and the sound must have started at 0.1 s despite
    // the held touch.
    backend().RunUntil(0.15);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Intro");
    EXPECT_EQ(JinglePlays(), 1u);
    double home = RunUntilHome(1);
    // The upper limit is about 0.193 s, well short of the 0.3 s a full jingle takes, so the
    // release is what loaded Home.
    EXPECT_GE(home, 0.16);
    EXPECT_LT(home, 0.16 + 2 * backend().frameTime());
  }
}

}  // namespace
}  // namespace hopsa::test
