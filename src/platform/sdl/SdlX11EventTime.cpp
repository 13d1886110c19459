/*
 * Switches on SDL's raw X11 events, reads the server timestamp out of one, and converts that
 * timestamp to an age in seconds. EnableServerTimes has to succeed first, because SDL leaves these
 * events off by default.
 */
#include "platform/sdl/SdlX11EventTime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace hopsa::x11 {

bool EnableServerTimes() {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  // A build with X11 support can still run on another driver, so the choice is made at run time,
  // after video has started.
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
#else
  return false;
#endif
}

std::optional<uint32_t> ServerTime(const SDL_Event& e) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  switch (x.type) {
    case KeyPress:
    case KeyRelease: return static_cast<uint32_t>(x.xkey.time);
    case ButtonPress:
    case ButtonRelease: return static_cast<uint32_t>(x.xbutton.time);
    case MotionNotify: return static_cast<uint32_t>(x.xmotion.time);
    default: return std::nullopt;
  }
#else
  (void)e;
  return std::nullopt;
#endif
}

std::optional<double> ServerTimeAge(uint32_t serverMs, double limit) {
  timespec ts{};
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return std::nullopt;
  const double nowMs = static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
  // The server's time is whole ms in 32 bits (it wraps every 49.7 days).
  const uint64_t whole = static_cast<uint64_t>(nowMs);
  // Unsigned subtraction followed by the signed cast survives the wrap: a clock at 5 and a stamp
  // of 4294967290 give 11 ms, not a huge negative number.
  const int32_t behind = static_cast<int32_t>(static_cast<uint32_t>(whole) - serverMs);
  // The middle of the server's millisecond.
  const double ageMs = static_cast<double>(behind) + (nowMs - static_cast<double>(whole)) - 0.5;
  // The half millisecond taken off can make a fresh event slightly negative, so down to -1 ms is
  // accepted and becomes 0.
  if (ageMs < -1.0 || ageMs > limit * 1000.0) return std::nullopt;
  return std::max(0.0, ageMs) / 1000.0;
}

}  // namespace hopsa::x11
