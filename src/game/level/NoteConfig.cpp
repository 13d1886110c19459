/*
 * Works out a note's input window once, at construction, and can log part of its state.
 */
#include "game/level/NoteConfig.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"

namespace hopsa {

NoteConfig::NoteConfig(double time, UserInputType inputType, float timePerMachineTick, float toleranceScale)
    : PlayTime(time), InputType(inputType) {
  const float width = timePerMachineTick * toleranceScale;
  // With a tick of 0.25 s and a scale of 0.8, a note at 10 s opens at 9.9 and closes at 10.1.
  Start = time - width * 0.5f;
  End = Start + width;
}

void NoteConfig::PrintState() const {
  Log::Info("Start: " + Trace::FormatDouble(Start));
  Log::Info("Time.time: " + Trace::FormatFloat(Time::time));
  Log::Info("InputType: " + EnumName(InputType));
  Log::Info(std::string("LastNoteInLevel: ") + (IsLastNoteInLevel ? "True" : "False"));
  Log::Info(std::string("Completed: ") + (Completed ? "True" : "False"));
}

}  // namespace hopsa
