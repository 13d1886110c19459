/*
 * Turns JSON text into a checked level with its machine values, and a second kind of text into a
 * list of timed inputs. Load reads a file and passes it to Parse, which reads the level record
 * first because its beatsPerPattern fixes how long the machine's patterns must be. The first
 * problem found ends the reading with an empty result and a message in error that begins with the
 * file name.
 */
#include "game/level/sim/LevelFile.h"
#include "engine/JsonText.h"

#include "engine/FileText.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/level/JsonFields.h"

namespace hopsa {

namespace {
// Gives only the reason in error; Parse puts the file and record in front. On failure m may
// already hold some of the new values, which is harmless because Parse then drops the whole
// result.
bool ReadMachine(const nlohmann::ordered_json& j, int patternLength, MachineValues& m, std::string& error) {
  using namespace json_fields;
  if (!j.is_object()) {
    error = "must be an object";
    return false;
  }
  if (!OnlyKeys(j, {"bpm", "notesPerBeat", "loopRepetitionLimit", "highPattern", "lowPattern", "patternEditorMode"},
                error))
    return false;
  // Upper bounds keep the tick count of a pattern small and the arithmetic in range.
  struct IntField {
    const char* key;
    int* target;
    int max;
  };
  const IntField ints[] = {{"bpm", &m.bpm, 600}, {"notesPerBeat", &m.notesPerBeat, 16},
                           {"loopRepetitionLimit", &m.loopRepetitionLimit, 1000}};
  for (auto [key, target, max] : ints) {
    // An absent field keeps the value m came with.
    if (!j.contains(key)) continue;
    int32_t v = 0;
    if (!ReadInt(j, key, v, error)) return false;
    if (v < 1 || v > max) {
      error = std::string("field ") + key + " must be from 1 to " + std::to_string(max) + " (got " + std::to_string(v) + ")";
      return false;
    }
    *target = v;
  }
  if (j.contains("patternEditorMode")) {
    if (!j["patternEditorMode"].is_boolean()) {
      error = "field patternEditorMode must be true or false";
      return false;
    }
    m.patternEditorMode = j["patternEditorMode"].get<bool>();
  }
  // Worked out after the integer fields, so a notesPerBeat from the file counts: 2 notes per beat
  // and 4 beats per pattern need 8 entries.
  const int length = m.notesPerBeat * patternLength;
  for (auto [key, target] : {std::pair{"highPattern", &m.highPattern}, std::pair{"lowPattern", &m.lowPattern}}) {
    if (j.contains(key)) {
      if (!ReadBoolArray(j, key, *target, error)) return false;
      if (static_cast<int>(target->size()) != length) {
        error = std::string("field ") + key + " must have notesPerBeat x beatsPerPattern = " + std::to_string(length) +
                " entries (got " + std::to_string(target->size()) + ")";
        return false;
      }
    } else {
      target->assign(static_cast<size_t>(length), false);  // no start pattern: silence as the first backup
    }
  }
  return true;
}
}  // namespace

std::optional<LevelFile> LevelFile::Parse(const std::string& text, const std::string& file, std::string& error) {
  // Broken syntax comes back as a discarded value instead of an exception, so it has to be tested
  // before j is used.
  auto j = hopsa::ParseJson(text, nullptr, false);
  if (j.is_discarded()) {
    error = file + ": not valid JSON";
    return std::nullopt;
  }
  if (!j.is_object() || !j.contains("level")) {
    error = file + ": must be an object with a \"level\" record (and optional \"machine\" values)";
    return std::nullopt;
  }
  std::string why;
  if (!json_fields::OnlyKeys(j, {"level", "machine", "comment"}, why)) {
    error = file + ": " + why;
    return std::nullopt;
  }
  LevelFile out;
  auto level = LevelSO::FromJson(j["level"], why);
  if (!level) {
    error = file + ": record level: " + why;
    return std::nullopt;
  }
  out.level = *level;
  if (j.contains("machine")) {
    if (!ReadMachine(j["machine"], out.level.beatsPerPattern, out.machine, why)) {
      error = file + ": record machine: " + why;
      return std::nullopt;
    }
  } else if (static_cast<int>(out.machine.highPattern.size()) != out.machine.notesPerBeat * out.level.beatsPerPattern) {
    // With no machine record, default patterns that fit the level stay. Otherwise both become
    // silent at the level's length, so 2 x 3 beats gives 6 false entries. A machine record that
    // omits a pattern gets silence even where the default would fit.
    const size_t length = static_cast<size_t>(out.machine.notesPerBeat * out.level.beatsPerPattern);
    out.machine.highPattern.assign(length, false);
    out.machine.lowPattern.assign(length, false);
  }
  return out;
}

std::optional<LevelFile> LevelFile::Load(const std::string& path, std::string& error) {
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

// One bad entry refuses the whole list. An empty list is valid, and entries keep the file's order
// without being sorted by time.
std::optional<std::vector<SimInput>> ParseSimInputs(const std::string& text, const std::string& file,
                                                           std::string& error) {
  auto j = hopsa::ParseJson(text, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    error = file + ": must be a JSON list like [{\"time\":4.7,\"type\":\"High\"}]";
    return std::nullopt;
  }
  std::vector<SimInput> out;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    const std::string where = file + ": entry " + std::to_string(i) + ": ";
    std::string why;
    if (!e.is_object() || !json_fields::OnlyKeys(e, {"time", "type"}, why)) {
      // When the entry is not an object OnlyKeys is not run, so why is still empty and the general
      // text is used.
      error = where + (why.empty() ? "must be an object with time and type" : why);
      return std::nullopt;
    }
    // The order matters: presence is tested before the lookup in a const object, and the number
    // type before the conversion, which would throw on other types.
    if (!e.contains("time") || !e["time"].is_number() || !std::isfinite(e["time"].get<double>()) ||
        e["time"].get<double>() < 0) {
      error = where + "field time must be a number of seconds, at least 0";
      return std::nullopt;
    }
    SimInput s;
    s.time = e["time"].get<double>();
    // None is a value of the enum but presses nothing, so it is refused like an unreadable type.
    if (!json_fields::ReadEnum(e, "type", s.type, why) || s.type == UserInputType::None) {
      error = where + "field type must be High or Low";
      return std::nullopt;
    }
    out.push_back(s);
  }
  return out;
}

}  // namespace hopsa
