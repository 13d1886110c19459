#pragma once
#include <optional>
#include <string>

#include "template/network/JsonRecord.h"

namespace hopsa::network::data {

// One named state of a saved-state slot; `state` is opaque to the service.
struct StateData {
  std::optional<std::string> name;
  std::optional<std::string> state;
  HOPSA_JSON_FIELDS(StateData, name, state)
};

}  // namespace hopsa::network::data
