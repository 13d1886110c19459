#pragma once
#include "engine/Services.h"

namespace hopsa {

// gzip with zlib (the desktop's and the headless runs' coder).
class ZlibCompression : public ICompression {
 public:
  bool Available() const override { return true; }
  std::optional<std::string> Gzip(std::string_view data) override;
  std::optional<std::string> Gunzip(std::string_view data, size_t maxBytes) override;
};

}  // namespace hopsa
