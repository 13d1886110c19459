#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/World.h"

namespace hopsa {

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() { Detach(); }

void HeadlessBackend::Attach() {
  World::Get().SetBackend(this);
  Audio::Device(&audio_);
  if (!listener_) listener_ = Audio::AddPlayListener([this](const SoundPlay& p) { plays_.push_back(p); });
}

void HeadlessBackend::Detach() {
  if (World::Get().backend() == this) World::Get().SetBackend(nullptr);
  if (Audio::Device() == &audio_) Audio::Device(nullptr);
  if (listener_) Audio::RemovePlayListener(listener_);
  listener_ = 0;
}

void HeadlessBackend::At(double time, ScriptedEvent e) {
  e.time = time;
  auto it = std::upper_bound(script_.begin() + static_cast<long>(next_), script_.end(), e,
                             [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.time < b.time; });
  script_.insert(it, std::move(e));
}

void HeadlessBackend::KeyDown(double t, Key k) {
  ScriptedEvent e;
  e.kind = ScriptedEvent::Kind::KeyDown;
  e.key = k;
  At(t, e);
}
void HeadlessBackend::KeyUp(double t, Key k) {
  ScriptedEvent e;
  e.kind = ScriptedEvent::Kind::KeyUp;
  e.key = k;
  At(t, e);
}
void HeadlessBackend::KeyPress(double t, Key k) {
  ScriptedEvent e;
  e.kind = ScriptedEvent::Kind::KeyDown;
  e.key = k;
  e.releaseNextFrame = true;
  At(t, e);
}
void HeadlessBackend::Click(double t, Vec2 p) {
  ScriptedEvent e;
  e.kind = ScriptedEvent::Kind::MouseDown;
  e.position = p;
  e.releaseNextFrame = true;
  At(t, e);
}
void HeadlessBackend::Touch(double t, Vec2 p, int finger, bool down) {
  ScriptedEvent e;
  e.kind = down ? ScriptedEvent::Kind::TouchDown : ScriptedEvent::Kind::TouchUp;
  e.position = p;
  e.finger = finger;
  At(t, e);
}

namespace {
void Apply(InputState& in, const HeadlessBackend::ScriptedEvent& e) {
  using K = HeadlessBackend::ScriptedEvent::Kind;
  switch (e.kind) {
    case K::KeyDown: in.KeyDown(e.key); break;
    case K::KeyUp: in.KeyUp(e.key); break;
    case K::MouseMove: in.MouseMove(e.position); break;
    case K::MouseDown:
      in.MouseMove(e.position);
      in.MouseButton(true);
      break;
    case K::MouseUp:
      in.MouseMove(e.position);
      in.MouseButton(false);
      break;
    case K::TouchDown: in.TouchEvent(e.finger, e.position, TouchPhase::Began); break;
    case K::TouchUp: in.TouchEvent(e.finger, e.position, TouchPhase::Ended); break;
    case K::Text: in.TextInput(e.text); break;
  }
}
}  // namespace

void HeadlessBackend::PollInput(InputState& in) {
  using K = ScriptedEvent::Kind;
  // Releases scheduled for this frame by an earlier press.
  for (auto it = deferred_.begin(); it != deferred_.end();) {
    if (it->first <= Time::frameCount) {
      Apply(in, it->second);
      it = deferred_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < script_.size() && script_[next_].time <= Time::timeAsDouble) {
    const ScriptedEvent& e = script_[next_++];
    Apply(in, e);
    if (e.releaseNextFrame) {
      ScriptedEvent up = e;
      up.releaseNextFrame = false;
      up.kind = e.kind == K::KeyDown ? K::KeyUp : K::MouseUp;
      deferred_.push_back({Time::frameCount + 1, up});
    }
  }
}

void HeadlessBackend::StepFrame() { World::Get().Frame(frameTime_); }

void HeadlessBackend::StepFrames(int n) {
  for (int i = 0; i < n; ++i) StepFrame();
}

void HeadlessBackend::RunUntil(double t) {
  // The first frame does not move the clock; after that each frame adds one step.
  while (Time::timeAsDouble < t || Time::frameCount == 0) StepFrame();
}

}  // namespace hopsa
