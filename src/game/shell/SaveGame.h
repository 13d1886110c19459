#pragma once
#include <optional>

#include "game/shell/SaveState.h"

namespace hopsa {

// Stores the player's progress in the portal's saved-state slot and brings it
// back. For now the progress lives only in memory: Save records that it was
// asked (and with what), and nothing is stored anywhere.
class SaveGame {
 public:
  static void Save(const SaveState& saveState);

  // What Save was asked so far (for tests and diagnostics).
  static int SaveRequests() { return saveRequests_; }
  static const std::optional<SaveState>& LastSaved() { return lastSaved_; }
  static void ResetRecord();

 private:
  static inline int saveRequests_ = 0;
  static inline std::optional<SaveState> lastSaved_;
};

}  // namespace hopsa
