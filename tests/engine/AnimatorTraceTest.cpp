/*
 * Checks that an Animator set up from a JSON file on disk drives a sprite's frames, and that trace
 * events come out as exact JSON text. The animator tests share a fixture that writes its own small
 * asset folder and points Resources at it, so the controller name Hero leads to
 * Animations/Hero.json there. The trace test uses no fixture: it collects lines through a sink and
 * sets the world clock by hand.
 */
#include <filesystem>
#include <fstream>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Trace.h"
#include "EngineFixture.h"
#include "support/PngHeader.h"
#include "support/TempDir.h"

using namespace hopsa;
using namespace hopsa::test;
namespace fs = std::filesystem;

namespace {
// A tiny asset folder: three frames (PNG headers carry the sizes) and an animation file.
class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fs::create_directories(root / "Animations");
    for (const char* n : {"Run1", "Run2", "Hop"})
      WritePngHeader(root / "Images" / "A" / (std::string(n) + ".png"), 64, 32);
    std::ofstream(root / "Animations" / "Hero.json") << R"({"states":{
      "Run":{"frames":["Images/A/Run1","Images/A/Run2"],"fps":10,"loop":true},
      "Hop":{"frames":["Images/A/Hop"],"fps":5,"loop":false}}})";
    // Valid JSON, but no image was written for Nope, so the refusal must come from the missing
    // frame.
    std::ofstream(root / "Animations" / "Broken.json") << R"({"states":{"Run":{"frames":["Images/A/Nope"]}}})";
    Resources::SetRoot(root.path().string());
  }
  void TearDown() override {
    // The root outlives the fixture, so without this later tests would look in this test's folder.
    Resources::SetRoot(HOPSA_ASSETS_DIR);
    EngineTest::TearDown();
  }
  TempDir root;
};
}  // namespace

TEST_F(AnimatorTest, PlaysNamedStatesOnTheSpriteAtTheirFrameRate) {
  auto& o = GameObject::Create("hero");
  auto& sr = o.AddComponent<SpriteRenderer>();
  auto& anim = o.AddComponent<Animator>([](Animator& a) { a.controller = "Hero"; });
  std::string ended;
  anim.onStateEnd = [&](const std::string& s) { ended = s; };
  backend.SetFps(20);
  backend.StepFrame();
  anim.Play("Run");
  ASSERT_NE(sr.sprite, nullptr);
  EXPECT_EQ(sr.sprite->name, "Run1");
  EXPECT_EQ(sr.sprite->width, 64);
  backend.StepFrames(2);  // 0.1 s at 10 fps: the second frame
  EXPECT_EQ(sr.sprite->name, "Run2");
  backend.StepFrames(2);  // loops back
  EXPECT_EQ(sr.sprite->name, "Run1");
  anim.speed = 0.5f;
  anim.Play("Hop");  // 0.2 s long, at half speed 0.4 s
  // At 0.05 s a step, seven steps reach 0.35 s and two more 0.45 s, so neither check sits on the
  // 0.4 s boundary.
  backend.StepFrames(7);
  EXPECT_TRUE(anim.IsPlaying());
  backend.StepFrames(2);
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_EQ(ended, "Hop");
}

TEST_F(AnimatorTest, ABadAnimationFileIsRefusedWithItsNameAndProblem) {
  LogCapture log;
  auto& o = GameObject::Create("x");
  auto& anim = o.AddComponent<Animator>([](Animator& a) { a.controller = "Broken"; });
  EXPECT_FALSE(anim.HasState("Run"));
  EXPECT_TRUE(log.Contains("Animations/Broken.json: state Run: frame Images/A/Nope not found"));
  anim.Play("Run");  // harmless
  EXPECT_TRUE(log.Contains("has no state Run"));
}

TEST(TraceTest, LinesCarryClockEventAndFieldsInShortestExactForm) {
  std::vector<std::string> lines;
  Trace::SetSink([&](const std::string& l) { lines.push_back(l); });
  World::Get().SetClock(1.25);
  Trace::Event("note").Num("playTime", 12.0).Num("start", 11.8125).Str("type", "Lo\"w").Bool("automat", true).Emit();
  World::Get().SetClock(0.1);
  // Widened to double, 0.1f would print as 0.10000000149011612, so floats must be formatted at
  // their own precision.
  Trace::Event("x").Num("f", 0.1f).Num("d", 0.1).Emit();
  // The sink refers to a local vector and must go before it does.
  Trace::SetSink(nullptr);
  World::Get().SetClock(0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"t":1.25,"event":"note","playTime":12,"start":11.8125,"type":"Lo\"w","automat":true})");
  EXPECT_EQ(lines[1], R"({"t":0.1,"event":"x","f":0.1,"d":0.1})");
}
