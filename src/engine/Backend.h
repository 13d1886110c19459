#pragma once

namespace hopsa {

class InputState;
class IRenderer;
class IAudioDevice;
class InputScript;

// What a platform backend gives the frame loop: input events, a renderer and
// a sound device. A backend is chosen when the executable is linked.
class Backend {
 public:
  virtual ~Backend() = default;
  // Feeds this frame's input events (keys, mouse, touches, text) into `input`.
  virtual void PollInput(InputState& input) = 0;
  // Null when nothing is drawn (pure logic tests).
  virtual IRenderer* Renderer() = 0;
  // Null when no sound device is attached (the engine still records plays).
  virtual IAudioDevice* Audio() = 0;
  // Called after drawing; shows the frame (desktop) or keeps it for a screenshot.
  virtual void Present() {}
  // Called instead of Present when the frame drew exactly what the last one
  // did, so nothing was drawn (Graphics::Draw).
  virtual void Unchanged() {}
  // True when this frame must be drawn and presented even if nothing in it
  // changed (a screenshot of it is due).
  virtual bool WantsFullFrame() { return false; }
  // The script of input this backend replays; null where input comes only
  // from a real device.
  virtual InputScript* Script() { return nullptr; }
};

}  // namespace hopsa
