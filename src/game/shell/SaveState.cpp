/*
 * Writes the progress as JSON text and reads it back, checking the members it finds and throwing
 * on the first bad one.
 */
#include "game/shell/SaveState.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace hopsa {

using Json = nlohmann::ordered_json;

std::string SaveState::ToJson() const {
  // The ordered JSON type keeps members as inserted; the library's default type would sort them
  // and put HighScore first.
  Json j = Json::object();
  j["TotalHighScore"] = TotalHighScore;
  j["HighScore"] = HighScore.ToJson();
  j["LevelCompleted"] = LevelCompleted.ToJson();
  return j.dump();
}

SaveState SaveState::FromJson(const std::string& json) {
  Json j;
  try {
    j = Json::parse(json);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(std::string("progress is not valid JSON: ") + e.what());
  }
  if (!j.is_object()) throw std::runtime_error("progress must be a JSON object");
  SaveState s;
  if (j.contains("TotalHighScore")) {
    const Json& v = j["TotalHighScore"];
    // Checked before the narrowing cast, so 2147483648 is refused instead of wrapping to a
    // negative score.
    if (!IsInt32(v))
      throw std::runtime_error("field TotalHighScore must be a 32-bit whole number");
    s.TotalHighScore = static_cast<int32_t>(v.get<int64_t>());
  }
  if (j.contains("HighScore")) s.HighScore.FromJson(j["HighScore"], "HighScore");
  if (j.contains("LevelCompleted")) s.LevelCompleted.FromJson(j["LevelCompleted"], "LevelCompleted");
  return s;
}

}  // namespace hopsa
