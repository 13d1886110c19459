#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "game/common/GameTypes.h"

namespace hopsa {

// One level's tuning: a hero at a difficulty, how many patterns it takes, how
// slow it plays and how wide its input windows are.
struct LevelSO {
  static constexpr int32_t kMaxBeatsPerPattern = 64;
  HeroName heroName = HeroName::Tumbo;
  LevelDifficulty difficulty = LevelDifficulty::Easy;
  int32_t patternLimit = 1;       // distinct patterns to get through (Freestyle: one density cycle)
  float timeScale = 1;            // stretch of every rhythm duration; > 0, larger is slower
  int32_t beatsPerPattern = 4;    // beats in one pattern
  float toleranceScale = 1;       // input window width in machine ticks; at most 2

  // Empty when the record is usable, otherwise "field <name> ..." saying what is allowed.
  std::string Validate() const;
  // Reads and validates a record ({"heroName":"Tumbo","difficulty":"Easy",...};
  // enumerations by name or number). On failure `error` names the field.
  static std::optional<LevelSO> FromJson(const nlohmann::ordered_json& j, std::string& error);
  nlohmann::ordered_json ToJson() const;

  bool operator==(const LevelSO&) const = default;
};

}  // namespace hopsa
