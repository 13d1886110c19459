/*
 * Reads a file block by block into a string; an empty file gives an empty string, not nullopt.
 */
#include "engine/FileText.h"

#include <cstdio>

namespace hopsa {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

}  // namespace hopsa
