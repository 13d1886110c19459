#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace hopsa::test {

// Writes a 16-bit stereo 48 kHz WAV of `frames` frames; `sample(i)` gives
// frame i's value, the same on both channels.
template <class Sample>
void WriteStereoWav(const std::filesystem::path& file, uint32_t frames, Sample sample) {
  const uint32_t rate = 48000, bytes = frames * 4;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);    // format chunk size
  u16(1);     // PCM
  u16(2);     // channels
  u32(rate);
  u32(rate * 4);  // bytes a second
  u16(4);     // bytes a frame
  u16(16);    // bits a sample
  out.write("data", 4);
  u32(bytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto s = static_cast<uint16_t>(static_cast<int16_t>(sample(i)));
    u16(s);
    u16(s);
  }
}

}  // namespace hopsa::test
