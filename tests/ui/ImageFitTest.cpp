// How a picture fills its box: stretched (the default), whole inside it at
// its own proportions (preserveAspect), or over all of it at its own
// proportions with the overflow cut evenly (cover: a background that must
// never look stretched on another screen shape).
#include "engine/ui/UIElement.h"
#include "ui/UITestSupport.h"

namespace hopsa::test {
namespace {

TEST_F(UITest, APictureIsStretchedFittedOrCoveringItsBox) {
  Sprite wide;  // 16:9, as the menus' backgrounds
  wide.width = 1280;
  wide.height = 720;
  wide.file = "wide.png";
  struct Case {
    const char* name;
    bool preserve, cover;
    Vec2 box;    // design pixels = screen pixels here
    Rect drawn;  // screen pixels
  } cases[] = {
      {"stretched into a tall box", false, false, {360, 640}, {460, 40, 360, 640}},
      {"fitted into a tall box: bands above and below", true, false, {360, 640}, {460, 360 - 101.25f, 360, 202.5f}},
      {"covering a tall box: cut at the sides", false, true, {360, 640}, {640 - 568.889f, 40, 1137.778f, 640}},
      {"covering a wide box: cut above and below", false, true, {1280, 400}, {0, 0, 1280, 720}},
      {"covering a box of its own shape: as it is", false, true, {640, 360}, {320, 180, 640, 360}},
      {"cover wins over fit", true, true, {360, 640}, {640 - 568.889f, 40, 1137.778f, 640}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    backend.Attach();
    canvas = &GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Make<Image>({0, 0}, c.box, [&](Image& i) {
      i.sprite = &wide;
      i.preserveAspect = c.preserve;
      i.cover = c.cover;
    });
    backend.StepFrame();
    ASSERT_EQ(renderer->calls.size(), 1u);
    const Rect r = renderer->calls[0].rect;
    EXPECT_NEAR(r.x, c.drawn.x, 0.01f);
    EXPECT_NEAR(r.y, c.drawn.y, 0.01f);
    EXPECT_NEAR(r.w, c.drawn.w, 0.01f);
    EXPECT_NEAR(r.h, c.drawn.h, 0.01f);
  }
}

}  // namespace
}  // namespace hopsa::test
