#pragma once
// Writes the first 24 bytes of a PNG file (signature and the start of the
// IHDR chunk): enough for Resources to read a picture's size without pixels.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace hopsa::test {

// Creates the file's folder if needed; width and height are stored big-endian.
inline void WritePngHeader(const std::filesystem::path& file, uint32_t w, uint32_t h) {
  std::filesystem::create_directories(file.parent_path());
  const auto byte = [](uint32_t v, int shift) { return static_cast<unsigned char>((v >> shift) & 0xFF); };
  const unsigned char head[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  byte(w, 24), byte(w, 16), byte(w, 8), byte(w, 0),
                                  byte(h, 24), byte(h, 16), byte(h, 8), byte(h, 0)};
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(head), sizeof head);
}

}  // namespace hopsa::test
