#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/level/LevelSO.h"
#include "game/level/MachineValues.h"

namespace hopsa {

// A level for the simulator: a level record plus optional machine values.
// {"level": {LevelSO}, "machine": {"bpm":120, "notesPerBeat":2,
//  "loopRepetitionLimit":2, "highPattern":[...], "lowPattern":[...]}}
struct LevelFile {
  LevelSO level;
  MachineValues machine;

  // On failure `error` names the file and the field.
  static std::optional<LevelFile> Parse(const std::string& text, const std::string& file, std::string& error);
  static std::optional<LevelFile> Load(const std::string& path, std::string& error);
};

// Scripted inputs: [{"time": 4.7, "type": "High"}, ...].
struct SimInput {
  double time = 0;
  UserInputType type = UserInputType::High;
};
std::optional<std::vector<SimInput>> ParseSimInputs(const std::string& text, const std::string& file,
                                                           std::string& error);

}  // namespace hopsa
