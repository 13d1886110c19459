/*
 * Drives a slider with simulated mouse and key input or through its setters, then checks its
 * value, the calls its listeners get and the rectangles it draws. MakeSlider builds each slider at
 * the screen centre and sets its range and rounding in the init callback. Mouse steps one frame
 * and Press two, so a test can check the value right after either call.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "UITestSupport.h"

namespace hopsa::test {
namespace {

using Kind = InputScript::Event::Kind;

class SliderTest : public UITest {
 protected:
  // 400 px wide: screen x 440..840, y 340..380.
  Slider& MakeSlider(float lo, float hi, bool whole) {
    // A 400 px slider centred on a 1280 px screen starts at 640 - 200 = 440, so a pointer at x
    // stands at (x - 440) / 400 of the range.
    return Make<Slider>({0, 0}, {400, 40}, [&](Slider& s) {
      s.minValue = lo;
      s.maxValue = hi;
      s.wholeNumbers = whole;
    });
  }
};

TEST_F(SliderTest, PressAndDragMapPointerXAndClampAtTheEnds) {
  Slider& s = MakeSlider(0, 10, false);
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  backend.StepFrame();

  // (540 - 440) / 400 is a quarter of 0..10, hence 2.5; 740 is three quarters, hence 7.5.
  Mouse(Kind::MouseDown, {540, 360});
  EXPECT_FLOAT_EQ(s.value(), 2.5f);
  Mouse(Kind::MouseMove, {740, 360});
  EXPECT_FLOAT_EQ(s.value(), 7.5f);
  Mouse(Kind::MouseMove, {1000, 500});  // beyond the right end, off the slider
  EXPECT_FLOAT_EQ(s.value(), 10);
  Mouse(Kind::MouseMove, {1100, 360});  // still clamped: no new call
  Mouse(Kind::MouseMove, {100, 360});
  EXPECT_FLOAT_EQ(s.value(), 0);
  Mouse(Kind::MouseUp, {100, 360});
  Mouse(Kind::MouseMove, {640, 360});  // released: moving does nothing
  EXPECT_FLOAT_EQ(s.value(), 0);
  // Seven mouse events give four calls: the move to 1100 leaves the value at 10, and the release
  // and the move after it change nothing.
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10, 0}));
}

TEST_F(SliderTest, WholeNumbersRoundThePointerPosition) {
  Slider& s = MakeSlider(0, 10, true);
  backend.StepFrame();
  // 0.26 of the range is 2.6 and rounds up to 3; 0.64 is 6.4 and rounds down to 6.
  Mouse(Kind::MouseDown, {440 + 0.26f * 400, 360});
  EXPECT_FLOAT_EQ(s.value(), 3);
  Mouse(Kind::MouseMove, {440 + 0.64f * 400, 360});
  EXPECT_FLOAT_EQ(s.value(), 6);
}

TEST_F(SliderTest, SetValueKeepsTheValueInRange) {
  // Range ends win over rounding: 1.2..1.8 holds no whole number, so 1.5 ends at the lower end,
  // 1.2. The reversed range 2..0 also yields its minValue, 2.
  struct Case {
    float lo, hi;
    bool whole;
    float in, expected;
  } cases[] = {
      {0, 10, false, -5, 0},   {0, 10, false, 12, 10},   {0.5f, 2, false, 0.75f, 0.75f},
      {0, 10, true, 3.4f, 3},  {0, 10, true, 3.6f, 4},   {0.5f, 2, true, 0.6f, 1},
      {0.5f, 2, true, 2.4f, 2}, {2, 0, false, 5, 2},     {1.2f, 1.8f, true, 1.5f, 1.2f},
  };
  for (const Case& c : cases) {
    Slider& s = MakeSlider(c.lo, c.hi, c.whole);
    s.SetValue(c.in);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << c.lo << ".." << c.hi << " whole " << c.whole << " in " << c.in;
  }
  // A range changed afterwards still bounds the value.
  Slider& s = MakeSlider(0, 10, false);
  // 8 fits the range when it is set; lowering maxValue alone must make value() answer 5, with no
  // further set call.
  s.SetValueWithoutNotify(8);
  s.maxValue = 5;
  EXPECT_FLOAT_EQ(s.value(), 5);
}

TEST_F(SliderTest, NotANumberIsIgnoredWithAWarning) {
  Slider& s = MakeSlider(0, 10, false);
  s.SetValueWithoutNotify(4);
  int calls = 0;
  s.onValueChanged.AddListener([&](float) { ++calls; });
  LogCapture log;
  s.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(s.value(), 4);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Slider: ignored a value that is not a number"));
}

TEST_F(SliderTest, ArrowKeysStepWhileFocusedAndKeepTheFocus) {
  Slider& s = MakeSlider(0, 3, true);
  Make<Button>({400, 0}, {100, 40});  // a control to the right
  auto& above = Make<Button>({0, 200}, {100, 40});
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  backend.StepFrame();
  s.Select();

  // The whole-number step is 1, so three presses reach 3. The fourth must neither call the
  // listener nor pass the focus to the button on the right.
  for (int i = 0; i < 4; ++i) Press(Key::Right);  // the fourth is at the end
  EXPECT_FLOAT_EQ(s.value(), 3);
  EXPECT_EQ(EventSystem::selected(), &s);
  Press(Key::Left);
  EXPECT_FLOAT_EQ(s.value(), 2);
  EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 2}));
  Press(Key::Up);  // vertical keys navigate as usual
  EXPECT_EQ(EventSystem::selected(), &above);

  // Without whole numbers a key moves a tenth of the range unless told otherwise.
  Slider& f = MakeSlider(0, 2, false);
  f.Select();
  Press(Key::Right);
  EXPECT_FLOAT_EQ(f.value(), 0.2f);
  // An explicit keyStep replaces the tenth: 0.2 + 0.5 = 0.7.
  f.keyStep = 0.5f;
  Press(Key::Right);
  EXPECT_FLOAT_EQ(f.value(), 0.7f);
}

TEST_F(SliderTest, HandleAndFillFollowTheValue) {
  Slider& s = MakeSlider(0, 4, false);
  s.SetValueWithoutNotify(1);
  backend.StepFrame();
  // FillsOf matches by colour alone, so a count of one also means nothing else in the frame is
  // filled with that colour. Value 1 of 0..4 gives a fill of 400 / 4 = 100 px, and the handle is
  // centred on its right end, 440 + 100 = 540.
  auto fills = renderer->FillsOf(s.fillColor);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_FLOAT_EQ(fills[0].rect.x, 440);
  EXPECT_FLOAT_EQ(fills[0].rect.w, 100);
  auto handles = renderer->FillsOf(s.handleColor);
  ASSERT_EQ(handles.size(), 1u);
  EXPECT_FLOAT_EQ(handles[0].rect.Center().x, 540);
}

}  // namespace
}  // namespace hopsa::test
