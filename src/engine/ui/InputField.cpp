#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace hopsa {
namespace {
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at `s[i]`, or 0 when the
// bytes there are not one (stray continuation, overlong form, surrogate, cut off).
size_t SequenceLength(std::string_view s, size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  auto b1 = static_cast<unsigned char>(s[i + 1]);
  if (b1 < lo || b1 > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 0;
  return n;
}

bool IsControl(std::string_view s, size_t i, size_t len) {
  auto b = static_cast<unsigned char>(s[i]);
  return len == 1 && (b < 0x20 || b == 0x7F);
}

void PopLastCharacter(std::string& s) {
  while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

void DropFirstCharacter(std::string& s) {
  size_t n = 1;
  while (n < s.size() && IsContinuation(static_cast<unsigned char>(s[n]))) ++n;
  s.erase(0, n);
}
}  // namespace

size_t InputField::CharacterCount(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

bool InputField::Append(std::string_view in) {
  if (in.empty()) return false;  // most frames type nothing: skip counting the text
  size_t count = CharacterCount(text_);
  bool changed = false;
  for (size_t i = 0; i < in.size();) {
    size_t len = SequenceLength(in, i);
    if (len == 0) {  // skip one bad byte and look again
      ++i;
      continue;
    }
    if (!IsControl(in, i, len)) {
      if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
      text_.append(in.substr(i, len));
      ++count;
      changed = true;
    }
    i += len;
  }
  return changed;
}

void InputField::SetTextWithoutNotify(std::string_view t) {
  text_.clear();
  Append(t);
}

void InputField::SetText(std::string_view t) {
  std::string before = text_;
  SetTextWithoutNotify(t);
  if (text_ != before) onValueChanged.Invoke(text_);
}

std::string InputField::DisplayedText() const {
  if (contentType == ContentType::Password) return std::string(CharacterCount(text_), '*');
  return text_;
}

void InputField::ActivateInputField() {
  if (!interactable || !isActiveAndEnabled()) return;
  EventSystem::SetTextFocus(this);
  if (!editing_) editStartFrame_ = Time::frameCount;
  editing_ = true;
  caretTimeBase_ = Time::time;
}

void InputField::EndEdit() {
  editing_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::DeactivateInputField() {
  if (!editing_) return;
  if (EventSystem::textFocus() == this) EventSystem::SetTextFocus(nullptr);
  EndEdit();
}

void InputField::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  ActivateInputField();
}

void InputField::OnSubmit() { ActivateInputField(); }

void InputField::Update() {
  if (!editing_) return;
  if (EventSystem::textFocus() != this) {  // a press elsewhere took the focus
    EndEdit();
    return;
  }
  // The frame that started the edit keeps its keys: a Space or Return that
  // submitted the field must not also type a space or end the edit.
  if (Time::frameCount == editStartFrame_) return;
  bool changed = Append(Input::inputString());
  if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
    PopLastCharacter(text_);
    changed = true;
  }
  if (changed) {
    caretTimeBase_ = Time::time;  // the caret stays visible while typing
    onValueChanged.Invoke(text_);
  }
  if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnDestroy() {
  // Leaving the world ends the edit silently: listeners may be gone already.
  editing_ = false;
  if (EventSystem::textFocus() == this) EventSystem::SetTextFocus(nullptr);
  Selectable::OnDestroy();
}

void InputField::DrawUI(IRenderer& renderer, const Rect& r) {
  float s = Canvas::ScaleFactor();
  renderer.FillRect(r, TintFor(boxColor));
  renderer.OutlineRect(r, editing_ ? editingOutlineColor : outlineColor, outlineThickness * s);
  float pad = 14 * s;
  Rect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
  TextStyle st;
  st.size = fontSize * s;
  st.align = TextAlign::Left;
  std::string shown;
  if (text_.empty()) {
    st.color = placeholderColor;
    if (!placeholder.empty()) renderer.DrawText(placeholder, inner, st);
  } else {
    // Text wider than the box: while editing keep the end (where the caret
    // is) in view, otherwise the beginning.
    shown = DisplayedText();
    while (!shown.empty() && renderer.MeasureText(shown, st.size, false).x > inner.w) {
      if (editing_)
        DropFirstCharacter(shown);
      else
        PopLastCharacter(shown);
    }
    st.color = textColor;
    if (!shown.empty()) renderer.DrawText(shown, inner, st);
  }
  if (editing_ && caretBlinkPeriod > 0) {
    float phase = std::fmod(Time::time - caretTimeBase_, caretBlinkPeriod);
    if (phase < caretBlinkPeriod / 2) {
      float x = inner.x + (shown.empty() ? 0 : renderer.MeasureText(shown, st.size, false).x);
      float h = r.h * 0.6f, w = std::max(2.0f, 3 * s);
      renderer.FillRect(Rect{x, r.y + (r.h - h) / 2, w, h}, caretColor);
    }
  }
}

}  // namespace hopsa
