#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"

namespace hopsa {

// A one-line text box. A click (or a keyboard submit) starts editing: the
// field takes the typed text (EventSystem::SetTextFocus), shows a blinking
// caret, and Backspace removes the last character. Return, or the focus
// moving elsewhere, ends the edit. Characters are counted as UTF-8 code
// points; control characters and broken UTF-8 never enter the text.
// A password field draws one '*' per character and never shows or logs the text.
class InputField : public Selectable {
  HOPSA_TYPE(InputField, Selectable)
 public:
  enum class ContentType { Standard, Password };

  std::string placeholder;  // shown greyed while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;   // 0 (or less): no limit
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  float fontSize = 32;           // design pixels
  float outlineThickness = 3;    // design pixels
  float caretBlinkPeriod = 1.0f; // seconds for one on+off cycle
  Color boxColor = Color::White();
  Color textColor = Color::Black();
  Color placeholderColor{0.65f, 0.65f, 0.65f, 1};
  Color outlineColor{0.2f, 0.2f, 0.3f, 1};
  Color editingOutlineColor{0.25f, 0.6f, 0.95f, 1};
  Color caretColor = Color::Black();

  const std::string& text() const { return text_; }
  // Cleaned and cut to the limit; notifies when the text changes.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  // What the field shows for its text: the text, or asterisks for a password.
  std::string DisplayedText() const;
  bool IsEditing() const { return editing_; }
  void ActivateInputField();
  void DeactivateInputField();  // ends the edit (onEndEdit) if one is under way

  static size_t CharacterCount(std::string_view utf8);

  void OnPointerDown(const PointerEvent& e) override;
  void OnSubmit() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void DrawUI(IRenderer& renderer, const Rect& r) override;

 private:
  // Appends the well-formed, printable characters of `utf8` up to the limit.
  bool Append(std::string_view utf8);
  void EndEdit();

  std::string text_;
  bool editing_ = false;
  int editStartFrame_ = -1;
  float caretTimeBase_ = 0;
};

}  // namespace hopsa
