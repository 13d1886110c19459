#pragma once
#include "engine/Component.h"

namespace hopsa {

// The row of hero cards on the level-select screen: every direct child of its
// object is a card (a Character). When the screen starts, the first open
// difficulty button in card order takes the keyboard focus. In a development
// build F1 opens every button (UnlockAll) for trying levels out.
class LevelSelect : public Component {
 public:
  // Opens all buttons of all cards while the screen is shown.
  void UnlockAll();
  // Focuses the first interactable difficulty button in card order; false if none.
  bool FocusFirstOpen();

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool focusPending_ = false;
};

}  // namespace hopsa
