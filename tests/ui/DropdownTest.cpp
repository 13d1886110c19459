#include "engine/ui/Dropdown.h"

#include "UITestSupport.h"

namespace hopsa::test {
namespace {

class DropdownTest : public UITest {
 protected:
  // 300x50 box centred on screen: x 490..790, y 335..385; rows of 50 below.
  Dropdown& MakeDropdown(Vec2 pos = {0, 0}) {
    Dropdown& d = Make<Dropdown>(pos, {300, 50});
    d.AddOptions({"Tumbo", "Oskel", "Bimba"});
    d.onValueChanged.AddListener([this](int v) { seen.push_back(v); });
    return d;
  }
  void ClickItem(Dropdown& d, int i) { Click(d.ItemRect(i).Center()); }
  static int ListObjects() {
    int n = 0;
    for (auto& o : World::Get().objects()) n += o->name == "Widget List";
    return n;
  }
  std::vector<int> seen;
};

TEST_F(DropdownTest, ClickOpensListOverLaterSiblingsAndPickingAnOptionClosesIt) {
  Dropdown& d = MakeDropdown();
  // Created after the drop-down, so it draws above it and would take presses there.
  auto& cover = Make<Image>({0, -100}, {400, 120}, [](Image& i) { i.color = Color{0.1f, 0.2f, 0.3f, 1}; });
  backend.StepFrame();
  EXPECT_EQ(d.captionText(), "Tumbo");

  Click({640, 360});
  ASSERT_TRUE(d.IsExpanded());
  Rect list = d.ListRect();
  EXPECT_FLOAT_EQ(list.y, 385);  // just below the box
  EXPECT_FLOAT_EQ(list.h, 150);
  int coverDraw = -1;
  for (size_t i = 0; i < renderer->calls.size(); ++i)
    if (renderer->calls[i].color == cover.color) coverDraw = static_cast<int>(i);
  ASSERT_GE(coverDraw, 0);
  EXPECT_GT(renderer->IndexOfText("Bimba"), coverDraw);  // the list draws over the cover

  ClickItem(d, 2);  // lies on the cover
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.value(), 2);
  EXPECT_EQ(d.captionText(), "Bimba");
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_EQ(renderer->IndexOfText("Oskel"), -1);  // closed: no rows drawn

  // Picking the option already chosen closes without a notification.
  Click({640, 360});
  ClickItem(d, 2);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(DropdownTest, PressOutsideOrOnTheBoxClosesWithoutChange) {
  Dropdown& d = MakeDropdown();
  auto& button = Make<Button>({0, 300}, {200, 60});  // screen y 30..90
  int presses = 0;
  button.onClick.AddListener([&] { ++presses; });
  backend.StepFrame();

  Click({640, 360});
  ASSERT_TRUE(d.IsExpanded());
  Click({640, 60});  // the press outside closes the list and goes no further
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(presses, 0);

  Click({640, 360});
  Click({640, 360});  // the box again
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(d.value(), 0);

  Click({640, 60});  // closed: the button works again
  EXPECT_EQ(presses, 1);
}

TEST_F(DropdownTest, KeysMoveTheHighlightReturnPicksEscapeCloses) {
  Dropdown& d = MakeDropdown();
  backend.StepFrame();
  d.Select();

  Press(Key::Return);
  ASSERT_TRUE(d.IsExpanded());
  EXPECT_EQ(d.highlightedIndex(), 0);
  for (int i = 0; i < 3; ++i) Press(Key::Down);  // the third stops at the end
  EXPECT_EQ(d.highlightedIndex(), 2);
  Press(Key::Up);
  EXPECT_EQ(d.highlightedIndex(), 1);
  EXPECT_EQ(EventSystem::selected(), &d);
  Press(Key::Return);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.value(), 1);

  Press(Key::Return);
  EXPECT_EQ(d.highlightedIndex(), 1);  // opens on the current value
  Press(Key::Down);
  Press(Key::Escape);
  EXPECT_FALSE(d.IsExpanded());
  EXPECT_EQ(d.value(), 1);
  EXPECT_EQ(seen, std::vector<int>{1});
}

TEST_F(DropdownTest, OpensAboveWhenNoRoomBelow) {
  Dropdown& d = MakeDropdown({0, -300});  // box y 635..685; 150 px of rows do not fit below
  backend.StepFrame();
  Click(d.rect().ScreenRect().Center());
  ASSERT_TRUE(d.IsExpanded());
  Rect list = d.ListRect();
  EXPECT_FLOAT_EQ(list.y + list.h, 635);
  ClickItem(d, 0);
  EXPECT_EQ(d.value(), 0);
  EXPECT_FALSE(d.IsExpanded());
  Click(d.rect().ScreenRect().Center());
  ClickItem(d, 1);
  EXPECT_EQ(d.value(), 1);
}

TEST_F(DropdownTest, ValueChangesFromCodeAndOptionEdits) {
  Dropdown& d = MakeDropdown();
  d.SetValue(1);
  d.SetValue(1);
  d.SetValue(7);  // clamped to the last option
  d.SetValueWithoutNotify(0);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(d.captionText(), "Tumbo");

  d.SetValueWithoutNotify(2);
  d.options.pop_back();
  d.RefreshShownValue();
  EXPECT_EQ(d.value(), 1);
  EXPECT_EQ(d.captionText(), "Oskel");

  d.ClearOptions();
  EXPECT_EQ(d.value(), 0);
  EXPECT_EQ(d.captionText(), "");
  d.Show();  // nothing to show
  EXPECT_FALSE(d.IsExpanded());
  d.AddOptions({"Vita"});
  EXPECT_EQ(d.captionText(), "Vita");
}

TEST_F(DropdownTest, HidingTheControlRemovesItsOpenList) {
  Dropdown& d = MakeDropdown();
  auto& button = Make<Button>({0, 300}, {200, 60});
  int presses = 0;
  button.onClick.AddListener([&] { ++presses; });
  backend.StepFrame();
  Click({640, 360});
  ASSERT_TRUE(d.IsExpanded());

  d.gameObject().SetActive(false);
  EXPECT_FALSE(d.IsExpanded());
  Click({640, 60});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(ListObjects(), 0);

  d.gameObject().SetActive(true);
  Click({640, 360});
  ASSERT_TRUE(d.IsExpanded());
  Destroy(d.gameObject());
  backend.StepFrame();
  Click({640, 60});
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(ListObjects(), 0);
}

}  // namespace
}  // namespace hopsa::test
