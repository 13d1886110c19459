/*
 * Writes a progress as JSON text, reads it back and joins two progresses into one. Reading sorts
 * members by name: the three known ones are parsed, and the rest go into Kept, which writing
 * appends and merging completes.
 */
#include "game/shell/SaveState.h"

#include <algorithm>
#include <stdexcept>

#include "engine/JsonText.h"

namespace hopsa {

using Json = nlohmann::ordered_json;

std::string SaveState::ToJson() const {
  Json j = Json::object();
  j["TotalHighScore"] = TotalHighScore;
  j["HighScore"] = HighScore.ToJson();
  j["LevelCompleted"] = LevelCompleted.ToJson();
  // FromJson puts only unknown names in Kept, so a progress that was read cannot overwrite the
  // three members above.
  for (const auto& [name, value] : Kept.items()) j[name] = value;
  return j.dump();
}

SaveState SaveState::FromJson(const std::string& json, std::vector<std::string>* notes) {
  Json j;
  try {
    j = ParseJson(json);
  } catch (const nlohmann::ordered_json::parse_error& e) {
    throw std::runtime_error(std::string("progress is not valid JSON: ") + e.what());
  }
  if (!j.is_object()) throw std::runtime_error("progress must be a JSON object");
  std::vector<std::string> ignored;
  std::vector<std::string>& said = notes ? *notes : ignored;
  SaveState s;
  for (const auto& [name, value] : j.items()) {
    if (name == "TotalHighScore") {
      // Null leaves the default 0 without a note.
      if (value.is_null()) continue;
      std::optional<int32_t> n = ReadInt32(value);
      if (!n) said.push_back("field TotalHighScore is not a 32-bit number; it is read as 0");
      else if (*n < 0) said.push_back("field TotalHighScore is below 0; it is read as 0");
      // 12.9 becomes 12; -5 and 3000000000 (too large for 32 bits) both become 0.
      s.TotalHighScore = std::max<int32_t>(n.value_or(0), 0);
    } else if (name == "HighScore") {
      s.HighScore.FromJson(value, "HighScore", said);
    } else if (name == "LevelCompleted") {
      s.LevelCompleted.FromJson(value, "LevelCompleted", said);
    } else {
      s.Kept[name] = value;
    }
  }
  return s;
}

SaveState SaveState::Merge(const SaveState& stored, const SaveState& memory) {
  SaveState out = stored;
  out.TotalHighScore = std::max(stored.TotalHighScore, memory.TotalHighScore);
  out.HighScore.MergeFrom(memory.HighScore);
  out.LevelCompleted.MergeFrom(memory.LevelCompleted);
  // For an unknown member present in both, the stored value wins, since there is no rule for
  // combining the two.
  for (const auto& [name, value] : memory.Kept.items())
    if (!out.Kept.contains(name)) out.Kept[name] = value;
  return out;
}

}  // namespace hopsa
