#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "platform/headless/RecordingAudioDevice.h"

namespace hopsa {

// The test and simulator backend: a manual clock stepped at a chosen rate,
// scripted input applied in the first frame at or after its time, recorded
// sound, and an optional renderer (offscreen drawing for screenshots).
class HeadlessBackend : public Backend {
 public:
  struct ScriptedEvent {
    double time = 0;
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, TouchDown, TouchUp, Text } kind = Kind::KeyDown;
    Key key = Key::Space;
    Vec2 position;
    int finger = 0;
    std::string text;
    bool releaseNextFrame = false;  // a press: the matching release follows one frame later
  };

  HeadlessBackend();
  ~HeadlessBackend() override;

  // Installs this backend into the world and the sound system.
  void Attach();
  void Detach();

  void PollInput(InputState& input) override;
  IRenderer* Renderer() override { return renderer_.get(); }
  IAudioDevice* Audio() override { return &audio_; }

  void SetRenderer(std::unique_ptr<IRenderer> r) { renderer_ = std::move(r); }
  IRenderer* renderer() const { return renderer_.get(); }
  RecordingAudioDevice& audio() { return audio_; }

  // Scripting: events are kept in time order (stable for equal times).
  void At(double time, ScriptedEvent e);
  void KeyDown(double time, Key k);
  void KeyUp(double time, Key k);
  void KeyPress(double time, Key k);            // down at time, up one frame later
  void Click(double time, Vec2 screenPoint);     // press at time, release one frame later
  void Touch(double time, Vec2 screenPoint, int finger, bool down);
  size_t PendingEvents() const { return script_.size() - next_; }

  // Stepping the manual clock.
  void SetFps(double fps) { frameTime_ = 1.0 / fps; }
  double frameTime() const { return frameTime_; }
  void StepFrame();
  void StepFrames(int n);
  void RunUntil(double clockTime);  // frames until the clock reads at least this
  std::vector<SoundPlay>& plays() { return plays_; }

 private:
  std::unique_ptr<IRenderer> renderer_;
  RecordingAudioDevice audio_;
  std::vector<ScriptedEvent> script_;
  size_t next_ = 0;
  std::vector<std::pair<int, ScriptedEvent>> deferred_;  // frame-delayed releases
  double frameTime_ = 1.0 / 60.0;
  std::vector<SoundPlay> plays_;
  int listener_ = 0;
};

}  // namespace hopsa
