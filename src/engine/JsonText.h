#pragma once
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hopsa {

// nlohmann::json::parse's arguments and result, read by ordered_json's parser
// (the one the saved progress needs for its member order): one JSON parser in
// the program instead of two keeps the browser build smaller. The result is
// the same json, keys sorted as ever; a text that does not parse throws the
// same parse_error, or gives a discarded value when exceptions are off.
// Read as a range of chars, as SaveState reads its text, so that one parser
// serves them all.
inline nlohmann::json ParseJson(std::string_view text, std::nullptr_t = nullptr, bool allowExceptions = true) {
  return nlohmann::json(nlohmann::ordered_json::parse(text.data(), text.data() + text.size(), nullptr, allowExceptions));
}

}  // namespace hopsa
