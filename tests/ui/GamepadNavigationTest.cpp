// A gamepad drives the menus like the keyboard: the D-pad moves the focus
// (and steps a focused slider), A presses the focused control, B is the way
// back (and closes an open list). The presses come through the engine's
// input layer (InputState::KeyDown), as a gamepad backend delivers them.
#include "engine/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

#include "UITestSupport.h"

namespace hopsa::test {
namespace {

class GamepadNavigationTest : public UITest {};

TEST_F(GamepadNavigationTest, DPadMovesTheFocusAndAPressesTheFocusedButton) {
  int pressedTop = 0, pressedBottom = 0, pressedRight = 0;
  Button& top = Make<Button>({0, 100}, {200, 80});
  Button& bottom = Make<Button>({0, -100}, {200, 80});
  Button& right = Make<Button>({300, -100}, {200, 80});
  top.onClick.AddListener([&] { ++pressedTop; });
  bottom.onClick.AddListener([&] { ++pressedBottom; });
  right.onClick.AddListener([&] { ++pressedRight; });
  backend.StepFrame();
  top.Select();

  Press(Key::PadDown);
  EXPECT_EQ(EventSystem::selected(), &bottom);
  Press(Key::PadA);
  EXPECT_EQ(pressedBottom, 1);
  EXPECT_EQ(pressedTop, 0);
  Press(Key::PadRight);
  EXPECT_EQ(EventSystem::selected(), &right);
  Press(Key::PadLeft);
  Press(Key::PadUp);
  EXPECT_EQ(EventSystem::selected(), &top);
  Press(Key::PadA);
  EXPECT_EQ(pressedTop, 1);
  EXPECT_EQ(pressedRight, 0);

  Press(Key::PadDown);
  EXPECT_EQ(EventSystem::selected(), &bottom);

  // With the navigation off (a screen that takes the pad for itself) nothing moves.
  EventSystem::SetKeyboardNavigation(false);
  Press(Key::PadUp);
  Press(Key::PadA);
  EXPECT_EQ(EventSystem::selected(), &bottom);
  EXPECT_EQ(pressedBottom, 1);
  EventSystem::SetKeyboardNavigation(true);
}

TEST_F(GamepadNavigationTest, DPadStepsASliderAndBClosesAListAndReadsAsBack) {
  Slider& s = Make<Slider>({0, 100}, {400, 40}, [](Slider& s) {
    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
  });
  Dropdown& d = Make<Dropdown>({0, -100}, {300, 50}, [](Dropdown& d) { d.options = {"a", "b", "c"}; });
  bool back = false;
  struct BackWatch : Component {
    bool* seen = nullptr;
    void Update() override {
      if (EventSystem::BackPressed()) *seen = true;
    }
  };
  canvas->AddComponent<BackWatch>([&](BackWatch& w) { w.seen = &back; });
  backend.StepFrame();
  s.Select();
  Press(Key::PadRight);
  Press(Key::PadRight);
  EXPECT_EQ(s.value(), 2);
  EXPECT_EQ(EventSystem::selected(), &s);  // the slider keeps the key

  d.Select();
  Press(Key::PadA);
  ASSERT_TRUE(d.IsExpanded());
  Press(Key::PadDown);
  Press(Key::PadB);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.value(), 0);
  EXPECT_TRUE(back);

  back = false;
  Press(Key::PadX);  // another button is no way back
  EXPECT_FALSE(back);
  Press(Key::Escape);
  EXPECT_TRUE(back);
}

}  // namespace
}  // namespace hopsa::test
