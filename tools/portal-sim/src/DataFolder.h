// The simulator's data folder (database, certificates, demo password) and
// small file helpers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hopsa::portalsim {

// $XDG_DATA_HOME/hopsa-portal-sim, or ~/.local/share/hopsa-portal-sim.
std::filesystem::path DefaultDataFolder();

// Creates the folder (and its parents) if needed; a folder made here gets
// mode 0700. Throws std::runtime_error when it cannot.
void MakePrivateFolder(const std::filesystem::path& folder);

// Writes a temporary file with the given mode beside `path`, then renames it
// over `path`. Throws std::runtime_error when it cannot.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view content, unsigned mode);

// The whole file; absent when it cannot be read or is larger than maxBytes.
std::optional<std::string> ReadFile(const std::filesystem::path& path, size_t maxBytes = 16u << 20);

}  // namespace hopsa::portalsim
