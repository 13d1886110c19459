#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_events.h>

#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace hopsa {

class InputState;
class MixerAudioDevice;
class SdlGamepads;
class SdlRenderer;
class SdlSubsystem;
class SdlWindow;

// The desktop backend: an SDL2 window with its renderer, SDL2_mixer sound, and
// SDL's keyboard, mouse, touch and text events turned into the engine's input.
// Pointer positions are in renderer pixels (a high-density window has more
// pixels than window units), origin top-left. Gamepads come through
// SdlGamepads as the Pad* keys.
//
// EVENT TIMES
// SDL reads the system's events only when it is pumped, on this (the
// drawing) thread, and stamps each with SDL_GetTicks() (whole ms) as it
// queues it: SDL's stamp says when an event was pumped, not when it happened.
// So the backend pumps often: at the frame's input step, before and after
// presenting, and every millisecond while it sleeps out a frame without
// vsync. Each pump takes the new events out of SDL's queue at once and keeps
// them with their time (on the performance counter's clock) for the next
// frame's input step, which puts each onto the engine clock
// (EventTimeOnEngineClock) from the counter reading that set the frame's
// clock. The time is, best first:
//   - on X11, the X server's own stamp of the key or button event (ms, the
//     local server's monotonic clock; read from SDL's window-system event
//     that precedes the SDL events made of it), as an age before now, plus
//     half a millisecond for its truncation; a stamp in the future or more
//     than kServerTimeLimit old (a remote server) is not used. It is right
//     however late the pump comes: during a busy frame or a blocking present.
//   - else SDL's stamp on the counter's clock (SDL_GetTicks' origin on that
//     clock is measured at the start, to a few microseconds, at a tick's
//     edge), plus half a millisecond; never after the pump that read it. Its
//     error is the wait until the next pump (at most about 1 ms while the
//     loop sleeps; up to the rest of a busy frame step or of a blocking
//     vsync present) plus the stamp's +-0.5 ms.
// Measured under Xvfb with key presses synthesised through XTest from a
// second thread (bench/InputTimestampBench.cpp says how): see the figures
// there.
class DesktopBackend : public Backend {
 public:
  struct Options {
    std::string title = "Hopsa";
    int width = 1280, height = 720;
    bool vsync = true;
    double fpsCap = 60;  // used when the renderer has no vsync
    bool sound = true;
    bool serverEventTimes = true;  // on X11, the X server's own event times (see EVENT TIMES)
  };

  DesktopBackend();
  ~DesktopBackend() override;

  // Opens the window, its renderer and the sound output. False with `error`
  // when there is no window; a missing sound output only logs a warning.
  bool Open(const Options& options, std::string& error);
  // Installs this backend into the world and the sound system.
  void Attach();
  void Detach();

  void PollInput(InputState& input) override;
  IRenderer* Renderer() override;
  IAudioDevice* Audio() override;
  void Present() override;
  void Unchanged() override { presented_ = false; }
  bool WantsFullFrame() override { return screenshotPending_; }

  // One frame on the real clock (SDL's performance counter): the time since
  // the previous frame goes to World::Frame; without vsync, or while the
  // window is minimised, the rest of the frame is slept out. `lastFrame`
  // marks the run's last frame for a requested screenshot.
  void StepFrame(bool lastFrame);
  // The desktop's loop owner: StepFrame until the window is closed, or
  // `maxFrames` frames when > 0. Returns the frames run.
  int Run(int maxFrames);
  // Saves the run's last frame as PNG (the frame in which the window was
  // closed, or the last of `maxFrames`), read back before it is shown.
  void RequestScreenshot(std::string path);
  bool screenshotFailed() const { return screenshotFailed_; }

  // One SDL event into the engine's input; public so tests can feed events.
  // `time` is the event's engine-clock time (none: the frame's time).
  void HandleEvent(const SDL_Event& e, InputState& input, EventTime time = std::nullopt);
  // Pumps SDL and keeps the new events with their times for the next input
  // step (the frame's loop calls it itself; public for tests and waits).
  void PumpEvents();
  // The performance counter's clock (seconds) of an SDL event stamp (ms),
  // read no later than `pumpedAt`.
  double EventSeconds(uint32_t sdlTicks, double pumpedAt) const;
  static double NowSeconds();
  SdlGamepads* gamepads() const { return gamepads_.get(); }
  // The counter reading (NowSeconds) that set the last stepped frame's clock.
  double lastFrameSeconds() const { return lastFrameSeconds_; }
  bool quitRequested() const { return quit_; }
  // The error of the event times at the 95th percentile, as measured once
  // (xvfb-run -a hopsa_bench --benchmark_filter=InputTimestamp, idle loop at
  // 60 Hz): the X server's stamps, or else SDL's stamps at the pump. Both lie
  // far inside the frame clock's own error (half a frame on average), so
  // the game judges by them by default.
  static constexpr double kServerTimeErrorP95Ms = 0.49;
  static constexpr double kSdlStampErrorP95Ms = 1.14;
  double eventTimeErrorMs() const { return x11Times_ ? kServerTimeErrorP95Ms : kSdlStampErrorP95Ms; }
  bool hasVsync() const;
  std::string rendererName() const;
  MixerAudioDevice* mixer() const { return audio_.get(); }
  SdlWindow* window() const { return window_.get(); }

 private:
  Vec2 ToPixels(float windowX, float windowY) const;
  int FingerSlot(int64_t fingerId, bool create);
  void UpdateScale();
  bool SaveScreenshot(const std::string& path);

  Options options_;
  std::unique_ptr<SdlSubsystem> video_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<MixerAudioDevice> audio_;
  std::unique_ptr<SdlGamepads> gamepads_;
  struct Pumped {
    SDL_Event event;
    double seconds;  // on the performance counter's clock
  };
  std::vector<Pumped> pumped_;  // taken from SDL, not yet handed to a frame
  double ticksOrigin_ = 0;      // the counter clock's reading when SDL_GetTicks() was 0
  double frameSeconds_ = -1;    // the counter reading of the running frame's clock; -1 outside StepFrame
  double lastFrameSeconds_ = 0;
  bool x11Times_ = false;  // the X server's event times are read (SDL's x11 video driver)
  // An X server time further back than this is not the local monotonic clock's.
  static constexpr double kServerTimeLimit = 0.5;
  bool quit_ = false;
  bool attached_ = false;
  Vec2 pixelScale_{1, 1};
  // SDL finger ids are large numbers; the engine gets small ones, reused after release.
  std::array<int64_t, 10> fingers_{};
  std::array<bool, 10> fingerUsed_{};
  std::string screenshotPath_;
  bool screenshotPending_ = false;  // this frame's picture is saved when presented
  bool wantShot_ = false;           // a screenshot was requested for the run's last frame
  uint64_t lastCounter_ = 0;
  int frames_ = 0;
  bool screenshotFailed_ = false;
  bool presented_ = true;  // the last frame was presented (not unchanged)
};

}  // namespace hopsa
