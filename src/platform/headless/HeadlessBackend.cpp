#include "platform/headless/HeadlessBackend.h"

#include "engine/Time.h"
#include "engine/World.h"

namespace hopsa {

HeadlessBackend::HeadlessBackend() { SetFps(60); }
HeadlessBackend::~HeadlessBackend() { Detach(); }

void HeadlessBackend::Attach() {
  World::Get().SetBackend(this);
  // The device a frame installs too: the recorder, or a subclass's own.
  attachedAudio_ = Audio();
  Audio::Device(attachedAudio_);
  if (!listener_)
    listener_ = Audio::AddPlayListener([this](const SoundPlay& p) {
      if (plays_.size() >= 2 * kMaxPlays) plays_.erase(plays_.begin(), plays_.end() - static_cast<long>(kMaxPlays));
      plays_.push_back(p);
      ++playCount_;
    });
}

void HeadlessBackend::Detach() {
  if (World::Get().backend() == this) World::Get().SetBackend(nullptr);
  // Whatever device it attached (remembered: in the destructor a subclass's
  // Audio() is no longer there to ask), never one another backend has
  // installed since.
  if (IAudioDevice* device = Audio::Device(); device && (device == attachedAudio_ || device == &audio_))
    Audio::Device(nullptr);
  attachedAudio_ = nullptr;
  if (listener_) Audio::RemovePlayListener(listener_);
  listener_ = 0;
}

void HeadlessBackend::ResizeWindow(Vec2 pixels) {
  const int w = static_cast<int>(pixels.x), h = static_cast<int>(pixels.y);
  if (w <= 0 || h <= 0) return;
  if (resizeRenderer_) resizeRenderer_(w, h);
  InputScript::ResizeWindow(renderer_ ? renderer_->ScreenSize() : pixels);
}

void HeadlessBackend::StepFrame() { World::Get().Frame(FrameStep()); }

void HeadlessBackend::StepFrames(int n) {
  for (int i = 0; i < n; ++i) StepFrame();
}

void HeadlessBackend::RunUntil(double t) {
  // The first frame does not move the clock; after that each frame adds one step.
  while (Time::timeAsDouble < t || Time::frameCount == 0) StepFrame();
}

}  // namespace hopsa
