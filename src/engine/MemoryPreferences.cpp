/*
 * Turns the stored preferences into the text of one JSON object, writing each value in the JSON
 * type that fits its kind.
 */
#include "engine/MemoryPreferences.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace hopsa {

std::string MemoryPreferences::ToJsonText(int indent) const {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, v] : values_) {
    switch (v.kind) {
      case Value::Kind::String: doc[key] = v.s; break;
      case Value::Kind::Int: doc[key] = v.i; break;
      case Value::Kind::Float:
        if (!std::isfinite(v.f)) {
          Log::Warning("Preference \"" + key + "\" is not a finite number and is not saved");
          // This continues the loop over the values, not the switch, so the key is left out
          // entirely.
          continue;
        }
        doc[key] = static_cast<double>(v.f);
        break;
    }
  }
  return doc.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace hopsa
