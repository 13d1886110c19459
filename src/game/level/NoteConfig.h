#pragma once
#include "game/common/GameTypes.h"

namespace hopsa {

// One scheduled machine tick with its input window. Shared by reference between
// the machine's note list, its current note and the note's on-screen object.
struct NoteConfig {
  double PlayTime = 0;        // when the note sounds
  double Start = 0;           // its input window opens
  double End = 0;             // its input window closes
  bool IntervalEntered = false;
  UserInputType InputType = UserInputType::None;  // None: a rest
  bool IsLastNoteInPattern = false;  // the last non-rest note of its tact
  bool IsLastNoteInLevel = false;    // hitting it completes the level
  bool Completed = false;            // the player has hit it

  // A note at `time` whose window is `timePerMachineTick` x `toleranceScale`
  // wide (float), centred on the note.
  NoteConfig(double time, UserInputType inputType, float timePerMachineTick, float toleranceScale);

  // Debug output: five information lines in the log.
  void PrintState() const;
};

}  // namespace hopsa
