/*
 * Converts the preference map to a JSON object and back. The kind of a value is not written down:
 * reading infers it from the JSON type, so writing must keep integers and floats apart.
 */
#include "engine/MemoryPreferences.h"
#include "engine/JsonText.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace hopsa {

std::string MemoryPreferences::ToJsonText(int indent) const {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [key, v] : values_) {
    switch (v.kind) {
      case Value::Kind::String: doc[key] = v.s; break;
      case Value::Kind::Int: doc[key] = v.i; break;
      case Value::Kind::Float:
        if (!std::isfinite(v.f)) {
          Log::Warning("Preference \"" + key + "\" is not a finite number and is not saved");
          continue;
        }
        // A whole float keeps its point in the dump, 2.0f as 2.0, and so reads back as Float, not
        // Int. Widening to double is exact, so narrowing on reading restores the same float.
        doc[key] = static_cast<double>(v.f);
        break;
    }
  }
  return doc.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool MemoryPreferences::ReadJsonText(const std::string& text, const std::string& source) {
  const nlohmann::ordered_json doc = hopsa::ParseJson(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  // Filled aside and moved in at the end: a text refused above leaves the current values
  // untouched, and an accepted one replaces them instead of merging.
  std::map<std::string, Value> loaded;
  for (const auto& [key, item] : doc.items()) {
    Value v;
    std::string problem;
    if (item.is_string()) {
      v.s = item.get<std::string>();
    } else if (item.is_number_unsigned()) {
      // The parser types integers without a minus sign as unsigned, and is_number_integer is true
      // for those too, so this test comes first. 2147483647 is kept, 2147483648 left out.
      if (item.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)) {
        v.kind = Value::Kind::Int;
        v.i = static_cast<int>(item.get<uint64_t>());
      } else {
        problem = "is an integer beyond the range of the store";
      }
    } else if (item.is_number_integer()) {
      const int64_t n = item.get<int64_t>();
      if (n >= INT_MIN && n <= INT_MAX) {
        v.kind = Value::Kind::Int;
        v.i = static_cast<int>(n);
      } else {
        problem = "is an integer beyond the range of the store";
      }
    } else if (item.is_number_float()) {
      v.kind = Value::Kind::Float;
      v.f = static_cast<float>(item.get<double>());
    } else {
      problem = "is not text or a number";
    }
    if (!problem.empty()) {
      Log::Warning("Preference \"" + key + "\" in " + source + " " + problem + "; left out, the others are kept");
      continue;
    }
    loaded[key] = std::move(v);
  }
  values_ = std::move(loaded);
  return true;
}

}  // namespace hopsa
