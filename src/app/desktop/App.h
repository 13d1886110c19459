#pragma once
#include <string>

namespace hopsa {

// A whole run of the desktop game: the shared start (see app/common/GameStart.h)
// with the desktop's services, then frames in a window (SDL, real clock) or
// headless (manual clock, offscreen drawing), and the screenshot after the
// last frame. Returns the exit status.
int RunApp(const std::string& program, int argc, const char* const* argv);

}  // namespace hopsa
