#pragma once
#include <map>
#include <string>

#include "engine/Services.h"

namespace hopsa {

// Preferences held in memory only; the default until a backend installs its
// own store, and the base of the file-backed desktop store.
class MemoryPreferences : public IPreferences {
 public:
  bool HasKey(const std::string& key) const override;
  std::string GetString(const std::string& key, const std::string& fallback) const override;
  void SetString(const std::string& key, const std::string& value) override;
  int GetInt(const std::string& key, int fallback) const override;
  void SetInt(const std::string& key, int value) override;
  float GetFloat(const std::string& key, float fallback) const override;
  void SetFloat(const std::string& key, float value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  bool Save() override { return true; }

  // Each value keeps its kind so that a reader of the wrong kind gets the fallback.
  struct Value {
    enum class Kind { String, Int, Float } kind = Kind::String;
    std::string s;
    int i = 0;
    float f = 0;
  };
  const std::map<std::string, Value>& values() const { return values_; }
  // The values as one JSON object (`indent` as nlohmann's dump; -1 compact),
  // as the stores that keep them write it. A float that is not finite is
  // left out with a warning: JSON has none, and a null would make the whole
  // text unreadable at the next start. Invalid UTF-8 is replaced.
  std::string ToJsonText(int indent) const;
  // The one reader of a stored preference text, for every store that keeps
  // its values as such a JSON object. It reads value by value: a value that
  // is not text or a number, or an integer beyond an int, is left out with a
  // warning naming its key and `source` (say, the file), and the rest is
  // kept, so one bad value never costs the player their other options.
  // Returns false, and keeps nothing, when the text is not a JSON object at
  // all; the store then decides what becomes of the text.
  bool ReadJsonText(const std::string& text, const std::string& source);

 protected:
  std::map<std::string, Value> values_;
};

}  // namespace hopsa
