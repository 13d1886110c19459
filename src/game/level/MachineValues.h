#pragma once
#include <vector>

namespace hopsa {

// The machine's authored values in the level scene.
struct MachineValues {
  int bpm = 120;
  int notesPerBeat = 2;
  int loopRepetitionLimit = 2;
  // The start pattern, the machine's first backup (eight ticks: 2 notes per beat, 4 beats).
  std::vector<bool> highPattern{false, false, true, false, false, false, true, false};
  std::vector<bool> lowPattern{true, false, false, false, true, false, false, false};
  bool patternEditorMode = false;
};

}  // namespace hopsa
