#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/SaveState.h"

namespace hopsa {

// The stored text of a progress, in one place: the progress as compact JSON,
// its UTF-8 bytes as one gzip stream (the platform's coder), that stream as
// standard Base64 (padded, no line breaks). Saving, loading and the fuzz
// target all go through here.
class SaveBlob {
 public:
  static constexpr size_t kMaxStateBytes = 1024 * 1024;  // unpacked JSON of a progress

  // The blob of a JSON text; nothing when the platform has no gzip coder.
  static std::optional<std::string> PackText(const std::string& json);
  // The blob of a progress; `json` (when given) receives the JSON text packed.
  static std::optional<std::string> Pack(const SaveState& state, std::string* json = nullptr);

  // The JSON text inside a blob, or nothing with the step that refused it in
  // `why`: not Base64, not a gzip stream, or over kMaxStateBytes unpacked.
  static std::optional<std::string> UnpackText(const std::string& blob, std::string& why);
  // The progress inside a blob, read member by member (SaveState::FromJson);
  // nothing with `why` when there is no readable progress at all. What was
  // read as absent is described in `notes`; `json` (when given) receives the
  // JSON text unpacked.
  static std::optional<SaveState> Unpack(const std::string& blob, std::string& why,
                                         std::vector<std::string>* notes = nullptr, std::string* json = nullptr);
};

}  // namespace hopsa
