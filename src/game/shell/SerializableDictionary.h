#pragma once
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/common/GameTypes.h"

namespace hopsa {

// A map that survives being written as JSON and read back unchanged, key order
// included. It enumerates its entries in insertion order (assigning to an
// existing key keeps its place). Just before it is written it copies itself
// into a list of keys and a parallel list of values, and only those two lists
// are written ({"keys":[...],"values":[...]}); just after it is read it
// rebuilds itself from them.
//
// Keys are game enumerations (written as their numbers); values are 32-bit
// integers (best scores), booleans, or maps of this kind.
//
// Reading keeps what this version cannot use: an entry whose key is not one
// of the enumeration's values (another hero, a sixth difficulty) and members
// of the map other than "keys" and "values" are kept as they were read and
// written back in their places. A value of a known key that cannot be read
// drops that entry alone; null counts as absent; a number with a fraction is
// read as its integer part and a score below 0 as 0. Each such step leaves a
// line in `notes`.
// A JSON number that fits a 32-bit signed integer (an unsigned value above
// the range must not wrap round into a negative one).
inline bool IsInt32(const nlohmann::ordered_json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
}

// A JSON number read as a 32-bit integer: a fraction is cut off (towards 0);
// nothing for another kind or a value out of range.
inline std::optional<int32_t> ReadInt32(const nlohmann::ordered_json& v) {
  if (IsInt32(v)) return static_cast<int32_t>(v.get<int64_t>());
  if (v.is_number_float()) {
    const double d = std::trunc(v.get<double>());
    if (d >= INT32_MIN && d <= INT32_MAX) return static_cast<int32_t>(d);
  }
  return std::nullopt;
}

template <class TKey, class TValue>
class SerializableDictionary {
 public:
  using Json = nlohmann::ordered_json;
  using Entry = std::pair<TKey, TValue>;

  virtual ~SerializableDictionary() = default;

  // The value under `key`, inserted with its default value if absent.
  TValue& operator[](TKey key) {
    for (auto& e : entries_)
      if (e.first == key) return e.second;
    entries_.emplace_back(key, TValue{});
    return entries_.back().second;
  }
  // Inserts a new entry; a key that is already present is refused.
  void Add(TKey key, TValue value) {
    if (Find(key)) throw std::invalid_argument("An item with the same key has already been added. Key: " + EnumName(key));
    entries_.emplace_back(key, std::move(value));
  }
  const TValue* Find(TKey key) const {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  bool ContainsKey(TKey key) const { return Find(key) != nullptr; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Empties the map, kept entries and members included.
  void Clear() {
    entries_.clear();
    kept_.clear();
    members_ = Json::object();
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // Equal entries in the same order, and equal kept entries and members (the
  // serialisation lists do not count).
  bool operator==(const SerializableDictionary& o) const {
    return entries_ == o.entries_ && kept_ == o.kept_ && members_ == o.members_;
  }

  // Before writing: the lists take the map's entries in enumeration order.
  void OnBeforeSerialize() const {
    keys_.clear();
    values_.clear();
    for (auto& e : entries_) {
      keys_.push_back(e.first);
      values_.push_back(e.second);
    }
  }

  // After reading: the map is rebuilt from the lists.
  void OnAfterDeserialize() {
    if (keys_.size() != values_.size()) throw std::runtime_error(CountMessage(keys_.size(), values_.size()));
    entries_.clear();
    for (size_t i = 0; i < keys_.size(); ++i) Add(keys_[i], values_[i]);
  }

  // The JSON form: {"keys":[...],"values":[...]}, kept entries in their
  // places among the others, kept members after "values".
  Json ToJson() const {
    OnBeforeSerialize();
    Json keys = Json::array(), values = Json::array();
    size_t k = 0;
    auto keptBefore = [&](size_t index) {
      for (; k < kept_.size() && kept_[k].before <= index; ++k) {
        keys.push_back(kept_[k].key);
        values.push_back(kept_[k].value);
      }
    };
    for (size_t i = 0; i < keys_.size(); ++i) {
      keptBefore(i);
      keys.push_back(static_cast<int64_t>(keys_[i]));
      values.push_back(ValueToJson(values_[i]));
    }
    keptBefore(SIZE_MAX);
    Json j = Json::object();
    j["keys"] = std::move(keys);
    j["values"] = std::move(values);
    for (const auto& [name, value] : members_.items()) j[name] = value;
    return j;
  }

  // Reads the JSON form member by member; `where` names the map in `notes`.
  // False, with the map left empty, when there is no map to read: null
  // (absent, no note), not an object, "keys" or "values" not lists, or lists
  // of different lengths (the note is the map's own message for it). A key
  // given twice keeps one entry that holds both (merged as MergeFrom does).
  bool FromJson(const Json& j, const std::string& where, std::vector<std::string>& notes) {
    Clear();
    keys_.clear();
    values_.clear();
    if (j.is_null()) return false;
    if (!j.is_object()) return Refuse(notes, "field " + where + " is not a map; it is read as absent");
    static const Json kNone = Json::array();
    const Json& keys = j.contains("keys") && !j.at("keys").is_null() ? j.at("keys") : kNone;
    const Json& values = j.contains("values") && !j.at("values").is_null() ? j.at("values") : kNone;
    if (!keys.is_array() || !values.is_array())
      return Refuse(notes, "field " + where + " has no lists of keys and values; it is read as absent");
    if (keys.size() != values.size()) return Refuse(notes, CountMessage(keys.size(), values.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      std::optional<TKey> key = KeyFromJson(keys[i]);
      if (!key) {
        if (keys[i].is_null()) {
          notes.push_back("field " + at + " has no key; the entry is read as absent");
        } else {
          kept_.push_back({entries_.size(), keys[i], values[i]});
          notes.push_back("field " + at + " has a key this version does not know; it is kept as it is");
        }
        continue;
      }
      std::optional<TValue> value = ValueFromJson(values[i], at, notes);
      if (!value) continue;
      if (TValue* first = FindMutable(*key)) {
        notes.push_back("field " + at + " repeats the key " + EnumName(*key) + "; both are kept as one");
        MergeValue(*first, *value);
      } else {
        entries_.emplace_back(*key, std::move(*value));
      }
    }
    for (const auto& [name, value] : j.items())
      if (name != "keys" && name != "values") members_[name] = value;
    return true;
  }

  // `memory` merged into this map (the stored one): its entries stay first
  // in their order, then those only in `memory`; for a key in both, a
  // completion stays completed and a score takes the larger value. Kept
  // entries and members of this map come first, then those only in `memory`.
  void MergeFrom(const SerializableDictionary& memory) {
    for (const auto& [key, value] : memory.entries_) {
      if (TValue* mine = FindMutable(key)) MergeValue(*mine, value);
      else entries_.emplace_back(key, value);
    }
    for (const Kept& k : memory.kept_) {
      bool known = false;
      for (const Kept& o : kept_) known = known || o.key == k.key;
      // After every entry there is now: where reading the written map puts it.
      if (!known) kept_.push_back({entries_.size(), k.key, k.value});
    }
    for (const auto& [name, value] : memory.members_.items())
      if (!members_.contains(name)) members_[name] = value;
  }

  // The lists as last filled (for tests and diagnostics).
  const std::vector<TKey>& keys() const { return keys_; }
  const std::vector<TValue>& values() const { return values_; }

 protected:
  SerializableDictionary() = default;

 private:
  // An entry this version cannot read, in its place: before the known entry
  // of index `before` (the number of entries: after them all).
  struct Kept {
    size_t before;
    Json key, value;
    bool operator==(const Kept&) const = default;
  };

  static std::string CountMessage(size_t keys, size_t values) {
    return "There are " + std::to_string(keys) + " keys and " + std::to_string(values) +
           " values after deserialization. Make sure that both key and value types are serializable.";
  }
  bool Refuse(std::vector<std::string>& notes, std::string note) {
    notes.push_back(std::move(note));
    Clear();
    return false;
  }
  TValue* FindMutable(TKey key) {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  static void MergeValue(TValue& into, const TValue& other) {
    if constexpr (std::is_same_v<TValue, bool>) into = into || other;
    else if constexpr (std::is_integral_v<TValue>) into = std::max(into, other);
    else into.MergeFrom(other);
  }
  static std::optional<TKey> KeyFromJson(const Json& v) {
    std::optional<int32_t> n = ReadInt32(v);
    if (!n || !EnumDefined<TKey>(*n)) return std::nullopt;
    return static_cast<TKey>(*n);
  }
  static Json ValueToJson(const TValue& v) {
    if constexpr (std::is_same_v<TValue, bool> || std::is_integral_v<TValue>) return Json(v);
    else return v.ToJson();
  }
  static std::optional<TValue> ValueFromJson(const Json& v, const std::string& where, std::vector<std::string>& notes) {
    if (v.is_null()) return std::nullopt;
    if constexpr (std::is_same_v<TValue, bool>) {
      if (v.is_boolean()) return v.get<bool>();
      notes.push_back("field " + where + " is not true or false; the entry is read as absent");
      return std::nullopt;
    } else if constexpr (std::is_integral_v<TValue>) {
      std::optional<int32_t> n = ReadInt32(v);
      if (!n) {
        notes.push_back("field " + where + " is not a 32-bit number; the entry is read as absent");
        return std::nullopt;
      }
      if (*n < 0) {
        notes.push_back("field " + where + " is below 0; it is read as 0");
        n = 0;
      }
      return static_cast<TValue>(*n);
    } else {
      TValue inner;
      if (!inner.FromJson(v, where, notes)) return std::nullopt;
      return inner;
    }
  }

  std::vector<Entry> entries_;
  std::vector<Kept> kept_;
  Json members_ = Json::object();
  mutable std::vector<TKey> keys_;
  mutable std::vector<TValue> values_;
};

}  // namespace hopsa
