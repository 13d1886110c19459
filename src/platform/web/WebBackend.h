#pragma once
#include <array>
#include <memory>

#include "engine/Backend.h"
#include "engine/InputScript.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebRenderer.h"
#include "platform/web/WebServices.h"

namespace hopsa {

// The browser backend: the page's canvas (Canvas 2D), Web Audio, and the
// page's keyboard, mouse and touch events turned into the engine's input.
// Pointer positions are in canvas (device) pixels, origin top-left. It also
// replays an input script, so the perfect player (autoplay) runs in a page.
//
// The loop belongs to the executable: it calls StepFrame once per animation
// frame (see app/web).
class WebBackend : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;

  // Sets up the canvas, its events and the audio context (once per page).
  void Open();
  void Attach();
  void Detach();

  void PollInput(InputState& input) override;
  IRenderer* Renderer() override { return &renderer_; }
  IAudioDevice* Audio() override;
  InputScript* Script() override { return &script_; }

  // One frame: the time since the previous animation frame goes to
  // World::Frame. A frame after the tab was hidden counts as one frame's
  // time: the game clock stands still while the page is not shown.
  void StepFrame();

  // The page's timestamp (ms, performance.now()'s origin) of the newest
  // input event handed to the engine, and of the frame being run.
  double lastEventTime() const { return lastEventTime_; }
  double frameTime() const { return frameTime_; }
  WebAudioDevice& audio() { return audio_; }
  // Messages from the page are delivered in the input step of each frame.
  void SetPageBridge(WebPageBridge* bridge) { bridge_ = bridge; }

 private:
  WebRenderer renderer_;
  WebAudioDevice audio_;
  InputScript script_;
  WebPageBridge* bridge_ = nullptr;
  bool attached_ = false;
  bool haveFrame_ = false;
  double frameTime_ = 0;
  double lastEventTime_ = 0;
  int hiddenSerial_ = 0;
  std::array<double, 5 * 64> events_{};
};

}  // namespace hopsa
