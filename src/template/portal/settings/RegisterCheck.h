#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIElement.h"

namespace hopsa::settings {

// The check in front of a link out of the game: a four-digit number is shown
// in Czech words and only typing its digits lets the link open. A child who
// taps at random (or cannot read the words yet) does not pass; every wrong
// answer draws a new number. The check's own object is its panel: active
// while the check is open.
class RegisterCheck : public Component {
 public:
  // ---- authored ----
  Ref<Text> numberText;     // the number in words
  Ref<InputField> answerField;
  Ref<Text> feedbackText;   // says when an answer was wrong

  std::function<void()> onPassed;
  std::function<void()> onCancelled;

  static constexpr const char* kWrongAnswerText = "To není správně. Zkus to znovu.";

  void Awake() override;
  // Shows the panel with a new number and focuses the answer field.
  void Open();
  // Hides the panel without a call-back.
  void Close();
  bool IsOpen() const;
  // The confirm button (and Return in the answer field).
  void Confirm();
  // The back button (and Escape): hides the panel, then onCancelled.
  void Cancel();

  int expected() const { return expected_; }

  // 0 to 9999 in Czech words ("čtyři tisíce sedm set šest"); other numbers
  // give their digits.
  static std::string CzechNumber(int n);

 private:
  void NewNumber();
  int expected_ = 0;
};

}  // namespace hopsa::settings
