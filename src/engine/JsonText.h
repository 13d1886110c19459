#pragma once
#include <utility>

#include <nlohmann/json.hpp>

namespace hopsa {

// nlohmann::json::parse's arguments and result, read by ordered_json's parser
// (the one the saved progress needs for its member order): one JSON parser in
// the program instead of two keeps the browser build smaller. The result is
// the same json, keys sorted as ever; a text that does not parse throws the
// same parse_error, or gives a discarded value when exceptions are off.
template <class... Args>
nlohmann::json ParseJson(Args&&... args) {
  return nlohmann::json(nlohmann::ordered_json::parse(std::forward<Args>(args)...));
}

}  // namespace hopsa
