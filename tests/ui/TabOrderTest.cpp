// Tab moves the keyboard focus along the tab order: ascending tabOrder, equal
// orders in creation order, skipping hidden, switched-off and negative ones,
// wrapping around; a text box that takes the focus starts its edit, and the
// one that had it ends its own.
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

#include "UITestSupport.h"

namespace hopsa::test {
namespace {

class TabOrderTest : public UITest {};

TEST_F(TabOrderTest, TabVisitsTheControlsInOrderAndWraps) {
  Button& play = Make<Button>({0, 0}, {100, 50});
  Button& last = Make<Button>({0, 100}, {100, 50}, [](Button& b) { b.tabOrder = 100; });
  InputField& field = Make<InputField>({0, -100}, {200, 50}, [](InputField& f) { f.tabOrder = 5; });
  Button& hidden = Make<Button>({0, 200}, {100, 50}, [](Button& b) { b.tabOrder = 6; });
  Button& off = Make<Button>({0, 250}, {100, 50}, [](Button& b) { b.tabOrder = 7; });
  Button& skipped = Make<Button>({0, -250}, {100, 50}, [](Button& b) { b.tabOrder = -1; });
  Button& second = Make<Button>({300, 0}, {100, 50});  // order 0 too, created after play
  hidden.gameObject().SetActive(false);
  off.interactable = false;
  (void)skipped;
  backend.StepFrame();

  Press(Key::Tab);  // nothing focused yet: the first in order
  EXPECT_EQ(EventSystem::selected(), &play);
  Press(Key::Tab);
  EXPECT_EQ(EventSystem::selected(), &second);
  Press(Key::Tab);
  EXPECT_EQ(EventSystem::selected(), &field);
  EXPECT_TRUE(field.IsEditing());
  Type("ab");
  EXPECT_EQ(field.text(), "ab");
  Press(Key::Tab);  // from inside the edit: the edit ends, the focus moves on
  EXPECT_EQ(EventSystem::selected(), &last);
  EXPECT_FALSE(field.IsEditing());
  EXPECT_EQ(EventSystem::textFocus(), nullptr);
  Type("c");
  EXPECT_EQ(field.text(), "ab");
  Press(Key::Tab);
  EXPECT_EQ(EventSystem::selected(), &play);
}

TEST_F(TabOrderTest, TabBetweenTwoFieldsCarriesTheTyping) {
  InputField& a = Make<InputField>({0, 0}, {200, 50}, [](InputField& f) { f.tabOrder = 1; });
  InputField& b = Make<InputField>({0, -100}, {200, 50}, [](InputField& f) {
    f.tabOrder = 2;
    f.contentType = InputField::ContentType::Password;
  });
  std::vector<std::string> ended;
  a.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  a.Select();
  a.ActivateInputField();
  backend.StepFrame();
  Type("nick");
  Press(Key::Tab);
  EXPECT_EQ(ended, std::vector<std::string>{"nick"});
  EXPECT_TRUE(b.IsEditing());
  Type("pw");
  EXPECT_EQ(a.text(), "nick");
  EXPECT_EQ(b.text(), "pw");
  EXPECT_EQ(b.DisplayedText(), "**");

  // Keyboard navigation switched off: Tab does nothing either.
  EventSystem::SetKeyboardNavigation(false);
  Press(Key::Tab);
  EXPECT_EQ(EventSystem::selected(), &b);
  EventSystem::SetKeyboardNavigation(true);
}

TEST_F(TabOrderTest, ANavigationScopeKeepsTabAndArrowsUnderItsRoot) {
  Button& outside = Make<Button>({0, 0}, {100, 50});
  GameObject& menu = GameObject::Create("Menu", canvas);
  menu.AddComponent<RectTransform>().Stretch();
  auto inMenu = [&](Vec2 pos, int order) -> Button& {
    GameObject& o = GameObject::Create("Item", &menu);
    o.AddComponent<RectTransform>().Centered(pos, {100, 50});
    return o.AddComponent<Button>([order](Button& b) { b.tabOrder = order; });
  };
  Button& first = inMenu({-200, 0}, 1);
  Button& second = inMenu({200, 0}, 2);
  backend.StepFrame();
  EventSystem::SetNavigationScope(&menu);
  first.Select();
  for (int i = 0; i < 4; ++i) {
    Press(Key::Tab);
    EXPECT_NE(EventSystem::selected(), &outside);
  }
  second.Select();
  Press(Key::Left);  // the nearest to the left lies outside: first, beyond it, is taken
  EXPECT_EQ(EventSystem::selected(), &first);
  EventSystem::SetNavigationScope(nullptr);
  Press(Key::Right);
  EXPECT_EQ(EventSystem::selected(), &outside);
  // The scope goes with its root.
  EventSystem::SetNavigationScope(&menu);
  Destroy(menu);
  backend.StepFrame();
  EXPECT_EQ(EventSystem::navigationScope(), nullptr);
}

}  // namespace
}  // namespace hopsa::test
