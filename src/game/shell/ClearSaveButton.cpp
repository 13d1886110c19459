/*
 * Passes a click on to SaveGame, which requests the slot's removal.
 */
#include "game/shell/ClearSaveButton.h"

#include "game/shell/SaveGame.h"

namespace hopsa {

void ClearSaveButton::Click() {
  SaveGame::ClearSaveState();
}

}  // namespace hopsa
