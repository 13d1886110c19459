#pragma once
#include <optional>
#include <string>

namespace hopsa {

// The whole file as bytes, or absent when it cannot be opened. C stdio, so
// the browser build carries no iostreams.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace hopsa
