#pragma once

namespace hopsa {

// The engine's frame clock. `time` is the game clock in seconds (32-bit float,
// as game code reads it); `timeAsDouble` is the same clock without rounding,
// used for scheduling waits.
struct Time {
  static inline float time = 0;
  static inline double timeAsDouble = 0;
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline int frameCount = 0;
  // The longest step the clock takes in one frame: a stalled or hidden window
  // pauses the game instead of skipping through a level.
  static constexpr double maxDeltaTime = 1.0 / 3.0;
};

}  // namespace hopsa
