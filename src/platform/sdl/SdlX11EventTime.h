#pragma once
#include <cstdint>
#include <optional>

union SDL_Event;

namespace hopsa {

// The X server's own time of an input event. SDL stamps events when it reads
// them, but the X server stamps each input event when it happens (ms, on a
// local server the system's monotonic clock). With SDL's window-system
// events on, SDL hands each X event over just before the SDL events it
// makes of it; this reads the time of a key, button or motion X event there.
// Kept apart from the backend because Xlib's header defines names (None,
// Time) that clash with the engine's.
namespace x11 {
// Turns SDL's window-system events on when the video driver is x11; false elsewhere.
bool EnableServerTimes();
// The X server time (ms) of the X input event carried by an SDL_SYSWMEVENT.
std::optional<uint32_t> ServerTime(const SDL_Event& e);
// How long before now (seconds) an X server time lies, reading the
// monotonic clock the local server stamps with; empty when it lies in the
// future or more than `limit` seconds ago (a remote server's clock).
std::optional<double> ServerTimeAge(uint32_t serverMs, double limit);
}  // namespace x11

}  // namespace hopsa
