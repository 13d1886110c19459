#pragma once
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Selectable.h"

namespace hopsa {

class GameObject;

// A drop-down list: a box showing the chosen option's text and an arrow. A
// click (or submit) opens the list of options below the box, or above it when
// the screen has no room below. While open, Up/Down move the highlight, Return
// picks it, a click on an option picks that one, and Escape or a press
// anywhere outside the list closes it.
//
// The open list lives on its own root canvas with sorting order
// kListSortingOrder, so it draws over every ordinary canvas and a press
// anywhere reaches it first. Canvases with a higher order still draw above,
// and a list taller than the screen is not scrolled.
class Dropdown : public Selectable {
  HOPSA_TYPE(Dropdown, Selectable)
 public:
  static constexpr int kListSortingOrder = 32000;

  std::vector<std::string> options;  // call RefreshShownValue after editing directly
  Event<int> onValueChanged;

  float fontSize = 32;         // design pixels
  float itemHeight = 0;        // design pixels; 0 = the height of the box itself
  float outlineThickness = 3;  // design pixels
  Color boxColor = Color::White();
  Color textColor = Color::Black();
  Color arrowColor{0.2f, 0.2f, 0.3f, 1};
  Color outlineColor{0.2f, 0.2f, 0.3f, 1};
  Color listColor{0.97f, 0.97f, 1, 1};
  Color highlightColor{1, 0.85f, 0.3f, 1};  // the row the keys are on
  Color chosenMarkColor{0.25f, 0.6f, 0.95f, 1};  // mark beside the current value

  // The chosen option's index (0 when there are no options).
  int value() const;
  // Chooses an option (clamped to the list); notifies when it changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void AddOptions(const std::vector<std::string>& more);
  void ClearOptions();
  // The chosen option's text; empty when there are no options.
  std::string captionText() const;
  // Brings the value back into the list after the options changed.
  void RefreshShownValue();

  bool IsExpanded() const;
  void Show();
  void Hide();
  int highlightedIndex() const { return highlight_; }
  // Where the open list and its rows lie on screen.
  Rect ListRect() const;
  Rect ItemRect(int index) const;

  void OnPointerClick(const PointerEvent&) override;
  void OnSubmit() override;
  bool OnMove(int dx, int dy) override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void DrawUI(IRenderer& renderer, const Rect& r) override;

 private:
  class ListOverlay;
  float ItemHeightPixels() const;
  int ItemAt(Vec2 screenPoint) const;
  void Pick(int index);
  void DrawList(IRenderer& renderer);

  int value_ = 0;
  int highlight_ = 0;
  Ref<GameObject> overlay_;
};

}  // namespace hopsa
