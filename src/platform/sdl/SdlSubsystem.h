#pragma once
#include <cstdint>
#include <string>

namespace hopsa {

// Holds one SDL subsystem (video, audio, events) open for its lifetime. SDL
// counts the holders itself, so several owners of the same subsystem are fine.
class SdlSubsystem {
 public:
  explicit SdlSubsystem(uint32_t flags);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  uint32_t flags_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace hopsa
