#include "game/level/LevelSO.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Trace.h"
#include "game/level/JsonFields.h"

namespace hopsa {

std::string LevelSO::Validate() const {
  if (!EnumDefined<HeroName>(static_cast<int64_t>(heroName)))
    return "field heroName must be one of " + EnumNameList<HeroName>();
  if (!EnumDefined<LevelDifficulty>(static_cast<int64_t>(difficulty)))
    return "field difficulty must be one of " + EnumNameList<LevelDifficulty>();
  if (patternLimit < 1) return "field patternLimit must be at least 1 (got " + std::to_string(patternLimit) + ")";
  // A pattern is shown and judged tick by tick; a huge one would overflow the
  // tick count or allocate without bound.
  if (beatsPerPattern < 1 || beatsPerPattern > kMaxBeatsPerPattern)
    return "field beatsPerPattern must be from 1 to " + std::to_string(kMaxBeatsPerPattern) + " (got " +
           std::to_string(beatsPerPattern) + ")";
  if (!(timeScale > 0) || !std::isfinite(timeScale))
    return "field timeScale must be greater than 0 (got " + Trace::FormatFloat(timeScale) + ")";
  // A window wider than two ticks would keep a note current across the next tick;
  // an empty or negative window could never be hit.
  if (!(toleranceScale > 0) || !(toleranceScale <= 2))
    return "field toleranceScale must be greater than 0 and at most 2 (got " + Trace::FormatFloat(toleranceScale) + ")";
  return {};
}

std::optional<LevelSO> LevelSO::FromJson(const nlohmann::ordered_json& j, std::string& error) {
  using namespace json_fields;
  if (!j.is_object()) {
    error = "must be an object with heroName, difficulty, patternLimit, timeScale, beatsPerPattern, toleranceScale";
    return std::nullopt;
  }
  LevelSO r;
  if (!OnlyKeys(j, {"heroName", "difficulty", "patternLimit", "timeScale", "beatsPerPattern", "toleranceScale", "comment"},
                error))
    return std::nullopt;
  if (!ReadEnum(j, "heroName", r.heroName, error) || !ReadEnum(j, "difficulty", r.difficulty, error) ||
      !ReadInt(j, "patternLimit", r.patternLimit, error) || !ReadFloat(j, "timeScale", r.timeScale, error) ||
      !ReadInt(j, "beatsPerPattern", r.beatsPerPattern, error) ||
      !ReadFloat(j, "toleranceScale", r.toleranceScale, error))
    return std::nullopt;
  error = r.Validate();
  if (!error.empty()) return std::nullopt;
  return r;
}

nlohmann::ordered_json LevelSO::ToJson() const {
  return {{"heroName", EnumName(heroName)},   {"difficulty", EnumName(difficulty)},
          {"patternLimit", patternLimit},     {"timeScale", timeScale},
          {"beatsPerPattern", beatsPerPattern}, {"toleranceScale", toleranceScale}};
}

}  // namespace hopsa
