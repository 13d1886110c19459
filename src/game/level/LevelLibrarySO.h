#pragma once
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "game/level/LevelSO.h"

namespace hopsa {

// The table of all 25 levels, one field per hero and difficulty.
struct LevelLibrarySO {
  std::optional<LevelSO> tumboEasy, tumboMedium, tumboHard, tumboNightmare, tumboFreestyle;
  std::optional<LevelSO> kirraEasy, kirraMedium, kirraHard, kirraNightmare, kirraFreestyle;
  std::optional<LevelSO> oskelEasy, oskelMedium, oskelHard, oskelNightmare, oskelFreestyle;
  std::optional<LevelSO> vesnaEasy, vesnaMedium, vesnaHard, vesnaNightmare, vesnaFreestyle;
  std::optional<LevelSO> lidkaEasy, lidkaMedium, lidkaHard, lidkaNightmare, lidkaFreestyle;

  // The field for this hero and difficulty (by hero, then by difficulty). An
  // empty field gives no record; a value outside either enumeration throws
  // std::out_of_range (a key-not-found error: a programming fault).
  std::optional<LevelSO> GetLevelSO(HeroName heroName, LevelDifficulty difficulty) const;

  // "tumboEasy", ... : the field name of a slot.
  static std::string FieldName(HeroName heroName, LevelDifficulty difficulty);

  // Reads the table; every slot must hold a valid record whose hero and
  // difficulty match the slot. On failure `error` names the file, the record
  // and the field.
  static std::optional<LevelLibrarySO> FromJson(const nlohmann::ordered_json& j, const std::string& file, std::string& error);
  // Loads a resource ("Levels/LevelLibrary.json").
  static std::optional<LevelLibrarySO> Load(const std::string& resourcePath, std::string& error);
  static constexpr const char* kDefaultPath = "Levels/LevelLibrary.json";

  // The record named "Hero:Difficulty" (e.g. "Tumbo:Easy") in the authored
  // table, for the executables' --level flag. On failure `error` says why,
  // starting with "--level".
  static std::optional<LevelSO> ByName(const std::string& text, std::string& error);

 private:
  using Field = std::optional<LevelSO> LevelLibrarySO::*;
  static const std::array<std::array<Field, 5>, 5>& Table();
};

}  // namespace hopsa
