/*
 * Starts the level scene without touching the level chosen earlier.
 */
#include "game/shell/PlayButton.h"

#include "game/shell/AppController.h"

namespace hopsa {

void PlayButton::Click() { AppController::StartLevel(); }

}  // namespace hopsa
