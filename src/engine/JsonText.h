#pragma once
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hopsa {

// The program's one JSON type and its parser: ordered_json, the one the saved
// progress needs for its member order. One instantiation of the library keeps
// the browser build smaller; objects keep their keys in the order read or
// set (the preferences are written from a sorted map, so their file is still
// sorted). A text that does not parse throws parse_error, or gives a
// discarded value when exceptions are off. Read as a range of chars, as
// SaveState reads its text, so that one parser serves them all.
inline nlohmann::ordered_json ParseJson(std::string_view text, std::nullptr_t = nullptr, bool allowExceptions = true) {
  return nlohmann::ordered_json::parse(text.data(), text.data() + text.size(), nullptr, allowExceptions);
}

}  // namespace hopsa
