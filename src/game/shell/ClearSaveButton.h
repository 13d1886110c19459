#pragma once
#include "engine/Component.h"

namespace hopsa {

// Removes the stored progress from the portal slot; the progress in memory
// stays as it is (the next save writes the slot again).
class ClearSaveButton : public Component {
 public:
  void Click();
};

}  // namespace hopsa
