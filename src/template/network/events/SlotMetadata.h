#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "template/network/JsonRecord.h"

namespace hopsa::network::data {

// One saved-state slot as the slot listing reports it.
struct SlotMetadata {
  int32_t slotNumber = 0;
  std::optional<std::string> metadata;
  HOPSA_JSON_FIELDS(SlotMetadata, slotNumber, metadata)
};

}  // namespace hopsa::network::data
