#include "game/shell/ClearSaveButton.h"

namespace hopsa {

void ClearSaveButton::Click() {
  // ADAPTER: SaveGame::ClearSaveState() once the save-game persistence lands.
}

}  // namespace hopsa
