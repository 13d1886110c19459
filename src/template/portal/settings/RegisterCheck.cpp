/*
 * Draws a number, shows it in words and compares the typed digits with it. Open activates the
 * panel and draws; Confirm either closes the panel and calls onPassed, or shows the wrong-answer
 * text and draws again with the panel still open. The number in expected_ is replaced by each
 * draw, so an answer counts only against the latest one.
 */
#include "template/portal/settings/RegisterCheck.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Services.h"

namespace hopsa::settings {
namespace {
constexpr const char* kUnits[] = {"", "jedna", "dva", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět"};
constexpr const char* kTeens[] = {"deset",    "jedenáct", "dvanáct",   "třináct",  "čtrnáct",
                                  "patnáct",  "šestnáct", "sedmnáct",  "osmnáct",  "devatenáct"};
constexpr const char* kTens[] = {"", "", "dvacet", "třicet", "čtyřicet", "padesát", "šedesát", "sedmdesát", "osmdesát",
                                 "devadesát"};
constexpr const char* kHundreds[] = {"", "sto", "dvě stě", "tři sta", "čtyři sta", "pět set", "šest set", "sedm set",
                                     "osm set", "devět set"};
constexpr const char* kThousands[] = {"", "tisíc", "dva tisíce", "tři tisíce", "čtyři tisíce", "pět tisíc",
                                      "šest tisíc", "sedm tisíc", "osm tisíc", "devět tisíc"};

// Empty table entries stand for zero digits and add neither word nor space, so 4006 becomes "čtyři
// tisíce šest".
void Join(std::string& out, const char* word) {
  if (!*word) return;
  if (!out.empty()) out += ' ';
  out += word;
}
}  // namespace

std::string RegisterCheck::CzechNumber(int n) {
  // The limit keeps n / 1000 within the ten entries of kThousands.
  if (n < 0 || n > 9999) return std::to_string(n);
  if (n == 0) return "nula";
  std::string out;
  Join(out, kThousands[n / 1000]);
  Join(out, kHundreds[n / 100 % 10]);
  const int rest = n % 100;
  // 10 to 19 are single words. For 2315 the digits 2 and 3 give "dva tisíce" and "tři sta", then
  // rest 15 picks kTeens[5], "patnáct".
  if (rest >= 10 && rest < 20) {
    Join(out, kTeens[rest - 10]);
  } else {
    Join(out, kTens[rest / 10]);
    Join(out, kUnits[rest % 10]);
  }
  return out;
}

void RegisterCheck::Awake() {
  if (InputField* field = answerField.get()) {
    field->characterLimit = 4;
    // The listener holds a Ref and tests it before use instead of relying on a bare this. An edit
    // that ends without Return does not confirm.
    field->onEndEdit.AddListener([self = Ref<RegisterCheck>(this)](const std::string&) {
      if (self && self->IsOpen() && Input::GetKeyDown(Key::Return)) self->Confirm();
    });
  }
}

bool RegisterCheck::IsOpen() const { return gameObject().activeSelf(); }

void RegisterCheck::NewNumber() {
  // Starting at 1000 rules out leading zeros, so std::to_string gives exactly the four characters
  // the field accepts.
  expected_ = Random::Range(1000, 10000);
  if (Text* t = numberText.get()) t->text = CzechNumber(expected_);
  if (InputField* field = answerField.get()) {
    field->SetText("");
    if (field->isActiveAndEnabled()) {
      field->Select();
      field->ActivateInputField();
    }
  }
}

void RegisterCheck::Open() {
  // Activation comes first because NewNumber focuses the answer field only when it is active.
  gameObject().SetActive(true);
  if (Text* t = feedbackText.get()) t->text.clear();
  NewNumber();
}

void RegisterCheck::Close() {
  if (InputField* field = answerField.get()) field->SetText("");
  gameObject().SetActive(false);
}

void RegisterCheck::Confirm() {
  if (!IsOpen()) return;
  InputField* field = answerField.get();
  // The texts must match exactly, and an absent answer field counts as a wrong answer.
  if (field && field->text() == std::to_string(expected_)) {
    // Closing before the call-back lets onPassed open the panel again without it being hidden
    // afterwards; Cancel keeps the same order.
    Close();
    if (onPassed) onPassed();
    return;
  }
  if (Text* t = feedbackText.get()) t->text = kWrongAnswerText;
  NewNumber();
}

void RegisterCheck::Cancel() {
  if (!IsOpen()) return;
  Close();
  if (onCancelled) onCancelled();
}

}  // namespace hopsa::settings
