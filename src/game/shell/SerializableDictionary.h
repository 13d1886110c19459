#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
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
// integers, booleans, or maps of this kind.
// A JSON number that fits a 32-bit signed integer (an unsigned value above
// the range must not wrap round into a negative one).
inline bool IsInt32(const nlohmann::ordered_json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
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
  void Clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // Equal entries in the same order (the serialisation lists do not count).
  bool operator==(const SerializableDictionary& o) const { return entries_ == o.entries_; }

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
    if (keys_.size() != values_.size())
      throw std::runtime_error("There are " + std::to_string(keys_.size()) + " keys and " +
                               std::to_string(values_.size()) +
                               " values after deserialization. Make sure that both key and value types are serializable.");
    entries_.clear();
    for (size_t i = 0; i < keys_.size(); ++i) Add(keys_[i], values_[i]);
  }

  // The JSON form: {"keys":[...],"values":[...]}.
  Json ToJson() const {
    OnBeforeSerialize();
    Json keys = Json::array(), values = Json::array();
    for (const auto& k : keys_) keys.push_back(static_cast<int64_t>(k));
    for (const auto& v : values_) values.push_back(ValueToJson(v));
    Json j = Json::object();
    j["keys"] = std::move(keys);
    j["values"] = std::move(values);
    return j;
  }

  // Reads the JSON form; `where` names the field in error messages. Throws
  // std::runtime_error for malformed data and the list-length error, and
  // std::invalid_argument for a duplicate key.
  void FromJson(const Json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error("field " + where + " must be an object");
    keys_.clear();
    values_.clear();
    if (j.contains("keys")) {
      const Json& keys = j.at("keys");
      if (!keys.is_array()) throw std::runtime_error("field " + where + ".keys must be an array");
      for (size_t i = 0; i < keys.size(); ++i) keys_.push_back(KeyFromJson(keys[i], where + ".keys[" + std::to_string(i) + "]"));
    }
    if (j.contains("values")) {
      const Json& values = j.at("values");
      if (!values.is_array()) throw std::runtime_error("field " + where + ".values must be an array");
      for (size_t i = 0; i < values.size(); ++i)
        values_.push_back(ValueFromJson(values[i], where + ".values[" + std::to_string(i) + "]"));
    }
    OnAfterDeserialize();
  }

  // The lists as last filled (for tests and diagnostics).
  const std::vector<TKey>& keys() const { return keys_; }
  const std::vector<TValue>& values() const { return values_; }

 protected:
  SerializableDictionary() = default;

 private:
  static TKey KeyFromJson(const Json& v, const std::string& where) {
    if (!IsInt32(v) || !EnumDefined<TKey>(v.get<int64_t>()))
      throw std::runtime_error("field " + where + " must be one of " + EnumNameList<TKey>() + " as a number (0 to " +
                               std::to_string(EnumNames<TKey>::names.size() - 1) + ")");
    return static_cast<TKey>(v.get<int64_t>());
  }
  static Json ValueToJson(const TValue& v) {
    if constexpr (std::is_same_v<TValue, bool> || std::is_integral_v<TValue>) return Json(v);
    else return v.ToJson();
  }
  static TValue ValueFromJson(const Json& v, const std::string& where) {
    if constexpr (std::is_same_v<TValue, bool>) {
      if (!v.is_boolean()) throw std::runtime_error("field " + where + " must be true or false");
      return v.get<bool>();
    } else if constexpr (std::is_integral_v<TValue>) {
      if (!IsInt32(v)) throw std::runtime_error("field " + where + " must be a 32-bit whole number");
      return static_cast<TValue>(v.get<int64_t>());
    } else {
      TValue inner;
      inner.FromJson(v, where);
      return inner;
    }
  }

  std::vector<Entry> entries_;
  mutable std::vector<TKey> keys_;
  mutable std::vector<TValue> values_;
};

}  // namespace hopsa
