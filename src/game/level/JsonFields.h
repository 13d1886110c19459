/*
 * Turns single fields of a parsed JSON record into typed values, with a readable message when a
 * field does not fit. The typed readers share one path: check that the key exists, check the
 * value's type, then write the result. On a refusal the output keeps its old value, and on success
 * the error string is left alone, so a caller must go by the returned bool.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/common/GameTypes.h"

namespace hopsa::json_fields {

// Readers for authored JSON records. Each returns false and sets `error` to
// "field <key> ..." with what is allowed; the caller adds the file and record.

inline std::string Shown(const nlohmann::ordered_json& v) {
  std::string s = v.dump();
  return s.size() > 40 ? s.substr(0, 40) + "..." : s;
}

// Must run before obj[key]: on a const object, indexing a missing key is undefined behaviour. A
// key holding null counts as present and is refused by the type checks that follow.
inline bool Require(const nlohmann::ordered_json& obj, const char* key, std::string& error) {
  if (!obj.contains(key)) {
    error = std::string("field ") + key + " is missing";
    return false;
  }
  return true;
}

inline bool ReadInt(const nlohmann::ordered_json& obj, const char* key, int32_t& out, std::string& error) {
  if (!Require(obj, key, error)) return false;
  const auto& v = obj[key];
  // The test is on the stored type, so 3.0 is refused although its value is whole.
  if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX) {
    error = std::string("field ") + key + " must be a whole number (got " + Shown(v) + ")";
    return false;
  }
  out = static_cast<int32_t>(v.get<int64_t>());
  return true;
}

inline bool ReadFloat(const nlohmann::ordered_json& obj, const char* key, float& out, std::string& error) {
  if (!Require(obj, key, error)) return false;
  const auto& v = obj[key];
  // Whole numbers pass too: 2 reads as 2.0f.
  if (!v.is_number()) {
    error = std::string("field ") + key + " must be a number (got " + Shown(v) + ")";
    return false;
  }
  out = v.get<float>();
  return true;
}

// An enumeration by member name, or by its number.
template <class E>
bool ReadEnum(const nlohmann::ordered_json& obj, const char* key, E& out, std::string& error) {
  if (!Require(obj, key, error)) return false;
  const auto& v = obj[key];
  // For LevelDifficulty, "Hard" and 2 both give Hard; "hard", "2" in quotes and 5 are refused.
  if (v.is_string()) {
    if (auto e = ParseEnum<E>(v.get<std::string>())) {
      out = *e;
      return true;
    }
  } else if (v.is_number_integer() && EnumDefined<E>(v.get<int64_t>())) {
    out = static_cast<E>(v.get<int64_t>());
    return true;
  }
  error = std::string("field ") + key + " must be one of " + EnumNameList<E>() + " (got " + Shown(v) + ")";
  return false;
}

inline bool ReadBoolArray(const nlohmann::ordered_json& obj, const char* key, std::vector<bool>& out, std::string& error) {
  if (!Require(obj, key, error)) return false;
  const auto& v = obj[key];
  bool ok = v.is_array();
  if (ok)
    for (const auto& e : v) ok = ok && e.is_boolean();
  // All elements are checked before out is cleared, so a bad one leaves the old list intact. An
  // empty list is accepted and empties out.
  if (!ok) {
    error = std::string("field ") + key + " must be a list of true/false (got " + Shown(v) + ")";
    return false;
  }
  out.clear();
  for (const auto& e : v) out.push_back(e.get<bool>());
  return true;
}

// Refuses keys a record does not have (a misspelt field would otherwise be ignored).
inline bool OnlyKeys(const nlohmann::ordered_json& obj, std::initializer_list<const char*> allowed, std::string& error) {
  // Stops at the first unknown key in the record's own order, which ordered_json keeps.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (!known) {
      error = "field " + it.key() + " is not a known field";
      return false;
    }
  }
  return true;
}

}  // namespace hopsa::json_fields
