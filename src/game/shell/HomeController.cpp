#include "game/shell/HomeController.h"

#include "engine/ui/Selectable.h"

namespace hopsa {

void HomeController::Awake() { Instance = this; }

void HomeController::Start() {
  if (Button* b = button.get()) b->Select();
}

void HomeController::SetButtonEnabled(bool enabled) {
  if (Button* b = button.get()) b->interactable = enabled;
}

}  // namespace hopsa
