#pragma once
#include "engine/Component.h"
#include "game/common/GameTypes.h"

namespace hopsa {

// The row of hero cards on the level-select screen: every direct child of its
// object is a card (a Character). When the screen starts the keyboard focus
// goes to the level the last run opened (the next difficulty of its hero, else
// the next hero's first level), else to the level just played, else to the
// first open difficulty button in card order. In a development
// build F1 opens every button (UnlockAll) for trying levels out.
class LevelSelect : public Component {
  HOPSA_TYPE(LevelSelect, Component)
 public:
  // Opens all buttons of all cards while the screen is shown.
  void UnlockAll();
  // Focuses the first interactable difficulty button in card order; false if none.
  bool FocusFirstOpen();
  // Focuses the button of one level if it is open; false otherwise.
  bool FocusLevel(HeroName hero, LevelDifficulty difficulty);
  // The choice described above.
  void FocusAfterRun();

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  bool focusPending_ = false;
};

}  // namespace hopsa
