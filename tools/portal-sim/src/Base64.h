// Base64 (the standard alphabet, with padding) over raw bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hopsa::portalsim {

std::string EncodeBase64(std::string_view bytes);
// Absent when the text is not Base64 of the standard alphabet with padding.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace hopsa::portalsim
