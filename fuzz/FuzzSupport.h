#pragma once
// What every fuzz target shares: a quiet log (a refused input logs a line,
// and a million of them on the console would be most of the run's time), and
// the property check that stops the run with the input saved.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace hopsa::fuzz {

inline void QuietLog() {
  static const bool once = [] {
    Log::SetConsole(false);
    return true;
  }();
  (void)once;
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "property broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace hopsa::fuzz
