#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/UIElement.h"

namespace hopsa {

// A list of call-backs, like the handlers a scene editor binds to a control.
template <class... Args>
class Event {
 public:
  void AddListener(std::function<void(Args...)> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke(Args... args) {
    auto copy = listeners_;
    for (auto& f : copy) f(args...);
  }
  size_t Count() const { return listeners_.size(); }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

// A control that can be pressed, and focused with the keyboard or a gamepad
// (arrow keys or the D-pad move the focus, Return, Space or the pad's A press
// the focused control, Tab moves to the next control in tab order).
class Selectable : public UIElement {
  HOPSA_TYPE(Selectable, UIElement)
 public:
  bool interactable = true;
  // Tab visits the active, interactable controls by ascending tabOrder (equal
  // orders in creation order) and wraps around; a negative one is skipped.
  int tabOrder = 0;
  Color normalColor = Color::White();
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.8f};
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};

  bool HandlesPointer() const override { return true; }
  bool IsFocused() const;
  void Select();
  // Keyboard or gamepad submit on the focused control (Return/Space/PadA).
  virtual void OnSubmit() {}
  // Arrow keys or the D-pad while focused; return true to keep the key (a slider moves).
  virtual bool OnMove(int dx, int dy) { return false; }

  void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
  void OnPointerUp(const PointerEvent&) override { pressed_ = false; }

  Color TintFor(Color base) const;
  void Awake() override;
  void OnDestroy() override;

 protected:
  bool pressed_ = false;
};

// A push button; draws its sprite (or a rounded-looking panel) and a caption
// when it has one; child Image/Text objects draw themselves.
class Button : public Selectable {
  HOPSA_TYPE(Button, Selectable)
 public:
  Event<> onClick;
  const Sprite* sprite = nullptr;
  std::string caption;
  float captionSize = 32;
  Color captionColor = Color::Black();
  bool drawBackground = true;

  void OnPointerClick(const PointerEvent&) override;
  void OnSubmit() override;
  void DrawUI(IRenderer& renderer, const Rect& r) override;
  void Press();
};

}  // namespace hopsa
