#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace hopsa::bench {

// The smoke run (HOPSA_BENCH_SMOKE=1; the test suite runs the whole binary
// so): every benchmark once and as short as it can run, which shows that
// each group runs to the end and leaves the next a clean world. Its figures
// mean nothing. Read at registration too, before main.
inline bool Smoke() {
  static const bool smoke = [] {
    const char* v = std::getenv("HOPSA_BENCH_SMOKE");
    return v && *v && std::string_view(v) != "0";
  }();
  return smoke;
}

// A benchmark's fixed count of iterations (frames, calls, presses); 1 in the
// smoke run.
inline int64_t Count(int64_t n) { return Smoke() ? 1 : n; }

// A benchmark's fixed span of real time; in the smoke run `smoke` at most,
// the shortest span that still goes through all its steps.
inline double Seconds(double full, double smoke = 0.2) { return Smoke() ? std::min(full, smoke) : full; }

}  // namespace hopsa::bench
