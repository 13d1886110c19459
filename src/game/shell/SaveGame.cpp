#include "game/shell/SaveGame.h"

namespace hopsa {

void SaveGame::Save(const SaveState& saveState) {
  ++saveRequests_;
  lastSaved_ = saveState;
}

void SaveGame::ResetRecord() {
  saveRequests_ = 0;
  lastSaved_.reset();
}

}  // namespace hopsa
