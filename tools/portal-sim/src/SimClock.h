// The simulator's own clock: the system's wall clock plus an offset that only
// grows. The control endpoint moves it forward, so idle expiry is tested
// without waiting.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace hopsa::portalsim {

class SimClock {
 public:
  // Milliseconds since 1970-01-01 00:00:00 UTC.
  int64_t NowMs() const {
    using namespace std::chrono;
    int64_t wall = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return wall + offsetMs_.load();
  }
  void Advance(int64_t ms) {
    if (ms > 0) offsetMs_ += ms;
  }

 private:
  std::atomic<int64_t> offsetMs_{0};
};

}  // namespace hopsa::portalsim
