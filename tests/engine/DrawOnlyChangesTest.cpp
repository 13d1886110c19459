// A frame that would draw exactly what the last one drew is neither drawn
// nor presented; every change of what a frame shows draws it again.
#include <functional>
#include <memory>

#include "engine/Camera.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "EngineFixture.h"

using namespace hopsa;
using namespace hopsa::test;

namespace {

// Counts what reaches the renderer: frames drawn and their calls.
class CountingRenderer : public IRenderer {
 public:
  Vec2 size{1280, 720};
  int frames = 0;
  int calls = 0;
  // Returned by Stale() and cleared only by the test, so a value of true holds for each frame
  // until the test resets it.
  bool stale = false;

  Vec2 ScreenSize() const override { return size; }
  void DrawFrame(const DrawList& frame) override {
    ++frames;
    // The base class still handles the frame, so the counter is added without replacing how a
    // frame's commands are carried out.
    IRenderer::DrawFrame(frame);
  }
  bool Stale() override { return stale; }
  void Clear(Color) override { ++calls; }
  void DrawSprite(const Sprite&, const Rect&, float, Color, bool) override { ++calls; }
  void FillRect(const Rect&, Color) override { ++calls; }
  void OutlineRect(const Rect&, Color, float) override { ++calls; }
  void DrawText(std::string_view, const Rect&, const TextStyle&) override { ++calls; }
  // A fixed measure that needs no font: each byte is half the size wide, so "Ahoj" at size 40 is
  // 80 by 40. It is not a drawing call and leaves the calls counter alone.
  Vec2 MeasureText(std::string_view text, float size, bool) override {
    return {static_cast<float>(text.size()) * size / 2, size};
  }
};

// Counts how each frame ended, presented or unchanged, without passing either on to the base
// class.
class CountingBackend : public HeadlessBackend {
 public:
  int presented = 0, unchanged = 0;
  bool fullFrame = false;
  void Present() override { ++presented; }
  void Unchanged() override { ++unchanged; }
  bool WantsFullFrame() override { return fullFrame; }
};

// Builds a small still scene of a camera, one sprite and one label, so that any further drawn
// frame comes from what a test changes.
class DrawOnlyChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    auto r = std::make_unique<CountingRenderer>();
    // The backend takes ownership two lines down; this raw pointer stays only to read the
    // counters, and has to be replaced whenever a test installs another renderer.
    renderer = r.get();
    backend.SetRenderer(std::move(r));
    backend.Attach();
    backend.SetFps(60);
    GameObject::Create("Main Camera").AddComponent<Camera>();
    GameObject& o = GameObject::Create("Hill");
    sprite = &o.AddComponent<SpriteRenderer>();
    // The component keeps a pointer to the fixture's own picture, so the id and size filled in
    // below still reach it.
    sprite->sprite = &picture;
    picture.id = 7;
    picture.width = picture.height = 100;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    GameObject& label = GameObject::Create("Label", &canvas);
    label.AddComponent<RectTransform>().Centered({0, 0}, {400, 60});
    text = &label.AddComponent<Text>([](Text& t) { t.text = "Ahoj"; });
    backend.StepFrames(3);  // started and drawn once
  }
  void TearDown() override {
    // The world goes first, while the picture its sprite points to and the backend are both still
    // there.
    World::Reset();
    backend.Detach();
  }
  // Frames drawn while `frames` more frames run.
  int DrawnOver(int frames) {
    // Taking the difference leaves out the frame drawn during set-up.
    const int before = renderer->frames;
    backend.StepFrames(frames);
    return renderer->frames - before;
  }

  CountingBackend backend;
  CountingRenderer* renderer = nullptr;
  Sprite picture;
  SpriteRenderer* sprite = nullptr;
  Text* text = nullptr;
};

}  // namespace

TEST_F(DrawOnlyChangesTest, AStillSceneIsDrawnAndPresentedOnce) {
  EXPECT_EQ(DrawnOver(120), 0);
  // This total includes set-up: its three frames and these 120 gave a single presentation.
  EXPECT_EQ(backend.presented, 1);
  // Only a lower bound, because still frames during set-up may count too.
  EXPECT_GE(backend.unchanged, 120);
}

// Each change of what the frame shows draws exactly one frame more (the
// change stays, so the frames after it are still again).
TEST_F(DrawOnlyChangesTest, EveryChangeOfWhatIsShownDrawsTheFrameAgain) {
  Sprite other;
  // Same size as the first picture, so only the id and the address tell them apart.
  other.id = 8;
  other.width = other.height = 100;
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"sprite moved by a hundredth of a unit", [&] { sprite->transform().localPosition.x += 0.01f; }},
      {"sprite turned", [&] { sprite->transform().localRotationZ += 1; }},
      {"sprite scaled", [&] { sprite->transform().localScale.y = 1.5f; }},
      {"another picture", [&] { sprite->sprite = &other; }},
      {"tint", [&] { sprite->color.g = 0.5f; }},
      {"alpha", [&] { sprite->color.a = 0.9f; }},
      {"mirrored", [&] { sprite->flipX = true; }},
      {"put in a layer", [&] { sprite->layer = 1; }},
      {"the same text set again: nothing else", [&] { text->text = std::string("Ahoj"); }},
      {"text", [&] { text->text = "Ahoj!"; }},
      {"text back as it was", [&] { text->text = "Ahoj"; }},
      {"text colour", [&] { text->color.r = 0.3f; }},
      {"text size", [&] { text->fontSize = 40; }},
      {"hidden", [&] { text->gameObject().SetActive(false); }},
      {"camera background", [] { Camera::main()->backgroundColor.b = 0.1f; }},
      {"screen size", [&] { renderer->size = {1000, 790}; }},
      {"invalidated", [] { Graphics::Invalidate(); }},
  };
  // The changes pile up and none is undone, so order matters: "text back as it was" needs the case
  // before it, and the text cases come before the label is hidden.
  for (const auto& c : cases) {
    c.change();
    // The label itself selects the expectation: wording that contains "nothing else" means no new
    // frame.
    const bool same = std::string(c.what).find("nothing else") != std::string::npos;
    // Running 30 frames rather than one also catches a change that would keep redrawing.
    EXPECT_EQ(DrawnOver(30), same ? 0 : 1) << c.what;
  }
}

TEST_F(DrawOnlyChangesTest, ATweenDrawsEveryFrameItChangesAndThenStops) {
  // The alpha has to differ in each of the 30 frames, the last one included, for the count below
  // to hold.
  Tweens::Fade(*sprite, 0.0f, 0.5f);
  EXPECT_EQ(DrawnOver(30), 30);  // 0.5 s at 60 frames per second
  EXPECT_EQ(DrawnOver(30), 0);   // faded out: still again
}

TEST_F(DrawOnlyChangesTest, AStaleRendererOrAnotherOneDrawsAgain) {
  renderer->stale = true;
  // Nothing in the scene moved; staleness alone forces all three frames, and ends with the flag.
  EXPECT_EQ(DrawnOver(3), 3);
  renderer->stale = false;
  EXPECT_EQ(DrawnOver(3), 0);

  // A new renderer starts blank, even where the old one lay in memory.
  backend.SetRenderer(nullptr);
  auto fresh = std::make_unique<CountingRenderer>();
  // DrawnOver reads through this pointer, so it must name the new renderer before the count
  // starts.
  renderer = fresh.get();
  backend.SetRenderer(std::move(fresh));
  EXPECT_EQ(DrawnOver(3), 1);
}

TEST_F(DrawOnlyChangesTest, AFrameTheBackendWantsWholeIsDrawnAndPresented) {
  backend.fullFrame = true;
  // Set-up has already presented once, so the check below compares against this value.
  const int presented = backend.presented;
  EXPECT_EQ(DrawnOver(2), 2);
  EXPECT_EQ(backend.presented, presented + 2);
}

TEST_F(DrawOnlyChangesTest, ARecordedFramePlaysTheSameCallsAsDrawingIt) {
  DrawList frame;
  Graphics::Record(*renderer, frame);
  // The clear, the sprite and the text.
  ASSERT_EQ(frame.commands.size(), 3u);
  EXPECT_EQ(frame.commands[1].kind, DrawCommand::Kind::Sprite);
  EXPECT_EQ(frame.TextOf(frame.commands[2]), "Ahoj");
  // Read after recording, so that only the playback is counted.
  const int calls = renderer->calls;
  frame.PlayAll(*renderer);
  EXPECT_EQ(renderer->calls, calls + 3);
  DrawList again;
  Graphics::Record(*renderer, again);
  // Nothing changed between the two recordings, so they must compare equal; a value that varied
  // from one recording to the next would fail here.
  EXPECT_TRUE(again == frame);
}
