#pragma once
#include <string>

#include "engine/ui/Selectable.h"

namespace hopsa {

// An on/off switch drawn as a square box with a check mark (and an optional
// label to its right). A click or a keyboard submit flips it.
class Toggle : public Selectable {
  HOPSA_TYPE(Toggle, Selectable)
 public:
  Event<bool> onValueChanged;
  std::string label;
  float fontSize = 32;         // design pixels
  float outlineThickness = 4;  // design pixels
  Color boxColor = Color::White();
  Color outlineColor{0.2f, 0.2f, 0.3f, 1};
  Color checkColor{0.1f, 0.65f, 0.25f, 1};
  Color labelColor = Color::Black();

  bool isOn() const { return isOn_; }
  // Notifies the listeners when the state changes.
  void SetIsOn(bool on);
  // For code that restores a state without it counting as a player's change.
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  void OnPointerClick(const PointerEvent&) override;
  void OnSubmit() override;
  void DrawUI(IRenderer& renderer, const Rect& r) override;

  // The square box inside the control's rectangle (left-aligned, full height).
  static Rect BoxRect(const Rect& r);

 private:
  void Flip();
  bool isOn_ = false;
};

}  // namespace hopsa
