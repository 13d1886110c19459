#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hopsa {

// A small picture in the screen's top right corner, left of the settings
// menu's bar (room is left for it where there is none): a cloud with a
// clock, shown on every screen while a progress waits to be stored in the
// portal, so a parent can see that it is not stored yet. It goes when the
// save lands.
class SaveWaitingMark : public Component {
 public:
  static inline Ref<SaveWaitingMark> instance;
  static constexpr int kSortingOrder = 101;  // above the scenes and the settings menu

  // Shows or hides the picture (made on first show; kept across scenes).
  static void Show(bool shown);
  static bool Shown();

  void Awake() override;
};

}  // namespace hopsa
