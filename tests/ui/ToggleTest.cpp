/*
 * Flips a toggle by click, key and setter, and compares its state with the calls its listener
 * received and with what the renderer recorded. Click and Press each step two frames, so the state
 * can be read straight after them.
 */
#include "engine/ui/Toggle.h"

#include "UITestSupport.h"

namespace hopsa::test {
namespace {

class ToggleTest : public UITest {};

TEST_F(ToggleTest, ClickAndSubmitFlipAndNotifyOnlyOnChange) {
  Toggle& t = Make<Toggle>({0, 0}, {60, 60});  // screen 610..670 x 330..390
  std::vector<bool> seen;
  t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  backend.StepFrame();

  Click({640, 360});
  EXPECT_TRUE(t.isOn());
  Click({640, 360});
  EXPECT_FALSE(t.isOn());
  Click({700, 360});  // beside it
  EXPECT_FALSE(t.isOn());

  EXPECT_EQ(EventSystem::selected(), &t);  // the click focused it
  Press(Key::Return);
  EXPECT_TRUE(t.isOn());

  t.SetIsOn(true);  // no change, no call
  t.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t.isOn());
  // Two clicks and the Return key make the three entries; the silent switch to false leaves no
  // trace here.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));

  t.interactable = false;
  Click({640, 360});
  EXPECT_FALSE(t.isOn());
}

TEST_F(ToggleTest, CheckMarkIsDrawnOnlyWhenOn) {
  Toggle& t = Make<Toggle>({0, 0}, {200, 60}, [](Toggle& t) { t.label = "Editor"; });
  backend.StepFrame();
  EXPECT_TRUE(renderer->FillsOf(t.checkColor).empty());
  ASSERT_GE(renderer->IndexOfText("Editor"), 0);

  t.SetIsOnWithoutNotify(true);
  // The recorded calls belong to the last frame drawn, so the new state shows only after another
  // step.
  backend.StepFrame();
  auto marks = renderer->FillsOf(t.checkColor);
  ASSERT_FALSE(marks.empty());
  Rect box = Toggle::BoxRect(t.rect().ScreenRect());
  // The mark may consist of several fills, so the centre of each one is tested.
  for (auto& m : marks) EXPECT_TRUE(box.Contains(m.rect.Center()));
  // The label sits right of the box.
  EXPECT_GE(renderer->calls[renderer->IndexOfText("Editor")].rect.x, box.x + box.w);
}

}  // namespace
}  // namespace hopsa::test
