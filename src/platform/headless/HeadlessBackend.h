#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/InputScript.h"
#include "engine/Renderer.h"
#include "platform/headless/RecordingAudioDevice.h"

namespace hopsa {

// The test and simulator backend: a manual clock stepped at a chosen rate,
// the input script replayed as its only input (it is an InputScript itself,
// so tests write backend.KeyPress(t, key)), recorded sound, and an optional
// renderer handed in by whoever composes the run (offscreen drawing for
// screenshots comes from the SDL backend; this one draws nothing itself).
class HeadlessBackend : public Backend, public InputScript {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  // Installs this backend into the world and the sound system (its Audio():
  // the recorder, or a subclass's own device); Detach, and the destructor,
  // take out whatever it installed.
  void Attach();
  void Detach();

  void PollInput(InputState& input) override { Replay(input); }
  IRenderer* Renderer() override { return renderer_.get(); }
  IAudioDevice* Audio() override { return &audio_; }
  InputScript* Script() override { return this; }

  void SetRenderer(std::unique_ptr<IRenderer> r) { renderer_ = std::move(r); }
  // Gives the renderer a scripted window size (see InputScript::WindowSize);
  // whoever composed the renderer knows how.
  void SetRendererResize(std::function<void(int width, int height)> resize) { resizeRenderer_ = std::move(resize); }
  IRenderer* renderer() const { return renderer_.get(); }
  RecordingAudioDevice& audio() { return audio_; }

  // Stepping the manual clock.
  void SetFps(double fps) { SetFrameStep(1.0 / fps); }
  double frameTime() const { return FrameStep(); }
  void StepFrame();
  void StepFrames(int n);
  void RunUntil(double clockTime);  // frames until the clock reads at least this
  // The sounds played, oldest first: the newest kMaxPlays at least (when the
  // record passes twice that, its older half goes, so a long run stays
  // bounded); playCount() counts every play since the start.
  static constexpr size_t kMaxPlays = 2048;
  std::vector<SoundPlay>& plays() { return plays_; }
  size_t playCount() const { return playCount_; }

 protected:
  void ResizeWindow(Vec2 pixels) override;

 private:
  std::unique_ptr<IRenderer> renderer_;
  std::function<void(int, int)> resizeRenderer_;
  RecordingAudioDevice audio_;
  IAudioDevice* attachedAudio_ = nullptr;  // what Attach installed
  std::vector<SoundPlay> plays_;
  size_t playCount_ = 0;
  int listener_ = 0;
};

}  // namespace hopsa
