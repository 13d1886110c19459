#pragma once
#include <filesystem>

#include "engine/MemoryPreferences.h"

namespace hopsa {

// The desktop preference store: the values of MemoryPreferences, kept in one
// JSON object on disk ({"key": "text" | integer | float}). A JSON integer reads
// back as an int, a number with a fraction or exponent as a float, so every
// value keeps its kind across a restart.
//
// The file is read once, when the store is made, value by value
// (MemoryPreferences::ReadJsonText): a bad value is dropped with a warning and
// the others kept. A file that cannot be read or is not such an object at all
// is refused with a warning; the store starts empty, and the next Save moves
// the bad file aside (RefusedFile) before it writes the new one.
// Save writes a temporary file in the same folder, syncs it and renames it
// over the old one, so a crash leaves either the old or the new file.
class JsonFilePreferences : public MemoryPreferences {
 public:
  // $XDG_CONFIG_HOME/hopsa/preferences.json (fallback ~/.config/hopsa).
  static std::filesystem::path DefaultFile();

  explicit JsonFilePreferences(std::filesystem::path file = DefaultFile());

  bool Save() override;

  const std::filesystem::path& file() const { return file_; }
  // Where a refused file is moved at the next save: preferences.json.refused.
  std::filesystem::path RefusedFile() const;
  // True when the file existed at start but was refused.
  bool refusedFile() const { return refusedFile_; }

 private:
  void Load();

  std::filesystem::path file_;
  bool refusedFile_ = false;
};

}  // namespace hopsa
