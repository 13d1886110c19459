/*
 * Turns the level table's JSON into a LevelLibrarySO and picks single records out of it. Load
 * parses the resource text and hands it to FromJson, which gives a library only when all 25 slots
 * are filled; ByName runs that whole load for one lookup. Reader and lookup both reach the fields
 * through Table, so its order must follow the numeric values of HeroName and LevelDifficulty. Bad
 * data comes back as an empty optional with a text in `error`, while GetLevelSO throws on a value
 * outside the enumerations.
 */
#include "game/level/LevelLibrarySO.h"
#include "engine/JsonText.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Resources.h"

namespace hopsa {

const std::array<std::array<LevelLibrarySO::Field, 5>, 5>& LevelLibrarySO::Table() {
  using L = LevelLibrarySO;
  // Member pointers rather than values, so one static table serves every library, for reading and
  // writing alike. Two swapped entries would pass unnoticed by FromJson and GetLevelSO, since both
  // go through this table.
  static const std::array<std::array<Field, 5>, 5> table{{
      {&L::tumboEasy, &L::tumboMedium, &L::tumboHard, &L::tumboNightmare, &L::tumboFreestyle},
      {&L::kirraEasy, &L::kirraMedium, &L::kirraHard, &L::kirraNightmare, &L::kirraFreestyle},
      {&L::oskelEasy, &L::oskelMedium, &L::oskelHard, &L::oskelNightmare, &L::oskelFreestyle},
      {&L::vesnaEasy, &L::vesnaMedium, &L::vesnaHard, &L::vesnaNightmare, &L::vesnaFreestyle},
      {&L::lidkaEasy, &L::lidkaMedium, &L::lidkaHard, &L::lidkaNightmare, &L::lidkaFreestyle},
  }};
  return table;
}

std::optional<LevelSO> LevelLibrarySO::GetLevelSO(HeroName heroName, LevelDifficulty difficulty) const {
  auto h = static_cast<int64_t>(heroName);
  auto d = static_cast<int64_t>(difficulty);
  // Checked before the index is used: std::array's operator[] has no bounds check, and a negative
  // value would become a huge size_t.
  if (!EnumDefined<HeroName>(h)) throw std::out_of_range("key not found: hero " + std::to_string(h));
  const auto& byDifficulty = Table()[static_cast<size_t>(h)];
  if (!EnumDefined<LevelDifficulty>(d)) throw std::out_of_range("key not found: difficulty " + std::to_string(d));
  return this->*byDifficulty[static_cast<size_t>(d)];
}

std::string LevelLibrarySO::FieldName(HeroName heroName, LevelDifficulty difficulty) {
  std::string name = EnumName(heroName) + EnumName(difficulty);
  // Only the first letter changes: "Tumbo" + "Easy" gives "tumboEasy". The unsigned char cast is
  // needed because std::tolower is undefined for negative char values.
  name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return name;
}

std::optional<LevelLibrarySO> LevelLibrarySO::FromJson(const nlohmann::ordered_json& j, const std::string& file,
                                                       std::string& error) {
  if (!j.is_object()) {
    error = file + ": must be an object with one record per hero and difficulty";
    return std::nullopt;
  }
  LevelLibrarySO lib;
  for (int h = 0; h < 5; ++h)
    for (int d = 0; d < 5; ++d) {
      auto hero = static_cast<HeroName>(h);
      auto diff = static_cast<LevelDifficulty>(d);
      std::string field = FieldName(hero, diff);
      // Indexing a const JSON object by an absent key is undefined, so presence is tested first.
      if (!j.contains(field)) {
        error = file + ": record " + field + " is missing";
        return std::nullopt;
      }
      std::string why;
      auto rec = LevelSO::FromJson(j[field], why);
      if (!rec) {
        error = file + ": record " + field + ": " + why;
        return std::nullopt;
      }
      // The level scene trusts the record's own fields, so a record in the
      // wrong slot would start a different level than the one chosen.
      if (rec->heroName != hero) {
        error = file + ": record " + field + ": field heroName must be " + EnumName(hero) + " (got " +
                EnumName(rec->heroName) + ")";
        return std::nullopt;
      }
      if (rec->difficulty != diff) {
        error = file + ": record " + field + ": field difficulty must be " + EnumName(diff) + " (got " +
                EnumName(rec->difficulty) + ")";
        return std::nullopt;
      }
      // For example h = 1, d = 2 fills kirraHard. A later failure discards `lib`, so a half-filled
      // table never gets out.
      lib.*Table()[static_cast<size_t>(h)][static_cast<size_t>(d)] = *rec;
    }
  // The loop above proves that no slot is missing; this one refuses surplus keys, such as a
  // misspelt duplicate. A top-level "comment" is let through.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = it.key() == "comment";
    for (int h = 0; h < 5 && !known; ++h)
      for (int d = 0; d < 5 && !known; ++d)
        known = it.key() == FieldName(static_cast<HeroName>(h), static_cast<LevelDifficulty>(d));
    if (!known) {
      error = file + ": record " + it.key() + " is not a hero and difficulty of the table";
      return std::nullopt;
    }
  }
  return lib;
}

std::optional<LevelLibrarySO> LevelLibrarySO::Load(const std::string& resourcePath, std::string& error) {
  auto text = Resources::LoadText(resourcePath);
  if (!text) {
    error = resourcePath + ": file not found";
    return std::nullopt;
  }
  auto j = hopsa::ParseJson(*text, nullptr, false);
  // Broken syntax arrives as a discarded value and is reported here, apart from the wrong-shape
  // errors of FromJson.
  if (j.is_discarded()) {
    error = resourcePath + ": not valid JSON";
    return std::nullopt;
  }
  return FromJson(j, resourcePath, error);
}

std::optional<LevelSO> LevelLibrarySO::ByName(const std::string& text, std::string& error) {
  // Splits at the first colon; a later one stays in the difficulty text.
  const auto colon = text.find(':');
  if (colon == std::string::npos) {
    error = "--level needs HERO:DIFFICULTY, for example Tumbo:Easy (got \"" + text + "\")";
    return std::nullopt;
  }
  const std::string heroText = text.substr(0, colon), difficultyText = text.substr(colon + 1);
  auto hero = ParseEnum<HeroName>(heroText);
  if (!hero) {
    error = "--level: unknown hero \"" + heroText + "\" (one of " + EnumNameList<HeroName>() + ")";
    return std::nullopt;
  }
  auto difficulty = ParseEnum<LevelDifficulty>(difficultyText);
  if (!difficulty) {
    error = "--level: unknown difficulty \"" + difficultyText + "\" (one of " + EnumNameList<LevelDifficulty>() + ")";
    return std::nullopt;
  }
  // Both names are parsed by now, so a typo is reported without reading the table.
  auto library = Load(kDefaultPath, error);
  if (!library) return std::nullopt;
  auto record = library->GetLevelSO(*hero, *difficulty);
  if (!record) error = "--level: the level table has no record for " + text;
  return record;
}

}  // namespace hopsa
