#include "engine/ui/InputField.h"

#include "UITestSupport.h"

namespace hopsa::test {
namespace {

class InputFieldTest : public UITest {
 protected:
  // 400x60 box centred on screen: x 440..840, y 330..390; text starts at x 454.
  InputField& MakeField(Vec2 pos = {0, 0}) {
    InputField& f = Make<InputField>(pos, {400, 60});
    f.onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    f.onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    return f;
  }
  std::vector<std::string> changes, ends;
};

using Strings = std::vector<std::string>;

TEST_F(InputFieldTest, ClickFocusesTypingAppendsReturnEndsTheEdit) {
  InputField& f = MakeField();
  backend.StepFrame();
  Type("x");  // not editing yet: ignored
  Click({640, 360});
  ASSERT_TRUE(f.IsEditing());
  EXPECT_EQ(EventSystem::textFocus(), &f);

  Type("Ahoj");
  Type(" svě");
  EXPECT_EQ(f.text(), "Ahoj svě");
  Press(Key::Return);
  EXPECT_FALSE(f.IsEditing());
  EXPECT_EQ(EventSystem::textFocus(), nullptr);
  Type("t");
  EXPECT_EQ(f.text(), "Ahoj svě");
  EXPECT_EQ(changes, (Strings{"Ahoj", "Ahoj svě"}));
  EXPECT_EQ(ends, Strings{"Ahoj svě"});
}

TEST_F(InputFieldTest, LimitAndBackspaceWorkOnWholeUtf8Characters) {
  InputField& f = MakeField();
  f.characterLimit = 4;
  backend.StepFrame();
  Click({640, 360});
  Type("aé€😀x");  // 1-, 2-, 3- and 4-byte characters; the fifth is over the limit
  EXPECT_EQ(f.text(), "aé€😀");
  EXPECT_EQ(InputField::CharacterCount(f.text()), 4u);
  for (int i = 0; i < 5; ++i) Press(Key::Backspace);  // the fifth finds nothing
  EXPECT_EQ(changes, (Strings{"aé€😀", "aé€", "aé", "a", ""}));

  f.SetText("ščřžý");
  EXPECT_EQ(f.text(), "ščřž");
  f.characterLimit = 0;
  f.SetText("ščřžý");
  EXPECT_EQ(f.text(), "ščřžý");
}

TEST_F(InputFieldTest, ControlCharactersAndBrokenUtf8NeverEnterTheText) {
  InputField& f = MakeField();
  backend.StepFrame();
  Click({640, 360});
  // Line break, tab, a stray continuation byte, a cut-off lead byte, an
  // encoded surrogate, and an overlong slash.
  Type("a\n\tb\x80\xC3" "c\xED\xA0\x80" "d\xC0\xAF" "e");
  EXPECT_EQ(f.text(), "abcde");
}

TEST_F(InputFieldTest, PasswordDrawsOneAsteriskPerCharacterAndNeverTheText) {
  LogCapture log;
  InputField& f = MakeField();
  f.contentType = InputField::ContentType::Password;
  f.placeholder = "Heslo";
  backend.StepFrame();
  Click({640, 360});
  Type("tajné€");
  EXPECT_EQ(f.text(), "tajné€");
  EXPECT_EQ(f.DisplayedText(), "******");
  EXPECT_EQ(renderer->Texts(), Strings{"******"});
  Press(Key::Return);
  EXPECT_EQ(renderer->Texts(), Strings{"******"});
  EXPECT_EQ(log.All().find("taj"), std::string::npos);
}

TEST_F(InputFieldTest, PlaceholderWhileEmptyAndABlinkingCaretAfterTheText) {
  InputField& f = MakeField();
  f.placeholder = "Přezdívka";
  f.caretBlinkPeriod = 1;
  backend.StepFrame();
  ASSERT_EQ(renderer->Texts(), Strings{"Přezdívka"});
  EXPECT_EQ(renderer->calls[renderer->IndexOfText("Přezdívka")].color, f.placeholderColor);
  EXPECT_TRUE(renderer->FillsOf(f.caretColor).empty());  // no caret before editing

  Click({640, 360});
  ASSERT_EQ(renderer->FillsOf(f.caretColor).size(), 1u);
  EXPECT_FLOAT_EQ(renderer->FillsOf(f.caretColor)[0].rect.x, 454);
  Type("ab");
  EXPECT_EQ(renderer->Texts(), Strings{"ab"});
  EXPECT_EQ(renderer->calls[renderer->IndexOfText("ab")].color, f.textColor);
  ASSERT_EQ(renderer->FillsOf(f.caretColor).size(), 1u);
  EXPECT_FLOAT_EQ(renderer->FillsOf(f.caretColor)[0].rect.x, 454 + 2 * 16);  // 16 px per character

  double typed = Now();
  backend.RunUntil(typed + 0.6);
  EXPECT_TRUE(renderer->FillsOf(f.caretColor).empty());
  backend.RunUntil(typed + 1.1);
  EXPECT_EQ(renderer->FillsOf(f.caretColor).size(), 1u);
}

TEST_F(InputFieldTest, LongTextShowsItsEndWhileEditingAndItsStartAfterwards) {
  InputField& f = MakeField();  // 372 px of room: 23 characters
  backend.StepFrame();
  Click({640, 360});
  Type("abcdefghijklmnopqrstuvwxyz0123");
  EXPECT_EQ(renderer->Texts(), Strings{"hijklmnopqrstuvwxyz0123"});
  EXPECT_LE(renderer->FillsOf(f.caretColor).at(0).rect.x, 840);
  Press(Key::Return);
  EXPECT_EQ(renderer->Texts(), Strings{"abcdefghijklmnopqrstuvw"});
}

TEST_F(InputFieldTest, FocusMovingElsewhereEndsTheEdit) {
  InputField& user = MakeField({0, 100});   // y 230..290
  InputField& pass = MakeField({0, -100});  // y 430..490
  backend.StepFrame();
  Click({640, 260});
  Type("ema");
  Click({640, 460});
  EXPECT_FALSE(user.IsEditing());
  EXPECT_TRUE(pass.IsEditing());
  Type("1234");
  EXPECT_EQ(user.text(), "ema");
  EXPECT_EQ(pass.text(), "1234");
  Click({100, 100});  // empty screen
  EXPECT_FALSE(pass.IsEditing());
  EXPECT_EQ(ends, (Strings{"ema", "1234"}));

  // Keyboard: the key that starts the edit neither ends it nor types.
  user.Select();
  Press(Key::Return);
  ASSERT_TRUE(user.IsEditing());
  Press(Key::Return);  // the next one does
  EXPECT_FALSE(user.IsEditing());
  InputScript::Event space;
  space.kind = InputScript::Event::Kind::Text;
  space.text = " ";
  backend.At(Now(), space);  // a Space arrives as a key and as text
  Press(Key::Space);
  ASSERT_TRUE(user.IsEditing());
  EXPECT_EQ(user.text(), "ema");
  Type("!");
  // Switching the field off ends the edit and frees the keyboard.
  user.gameObject().SetActive(false);
  EXPECT_EQ(EventSystem::textFocus(), nullptr);
  EXPECT_EQ(ends, (Strings{"ema", "1234", "ema", "ema!"}));
}

}  // namespace
}  // namespace hopsa::test
