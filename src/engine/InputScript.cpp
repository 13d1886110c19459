/*
 * Keeps scripted events in one time-ordered list and feeds them into the frame's input. The
 * methods that add events fill an Event and hand it to At, which sorts it into the part not yet
 * replayed; Replay walks that part from next_ as the clock advances. The release half of a press
 * is not in the list but waits in deferred_, keyed by frame number. Replay reads
 * Time::timeAsDouble and Time::frameCount, so both must already stand at the current frame when it
 * is called.
 */
#include "engine/InputScript.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace hopsa {

void InputScript::At(double time, Event e) {
  e.time = time;
  // The search starts at next_, so an event whose time has already passed still lands among the
  // pending ones and goes out at the next Replay. With 1.0, 2.0 and 2.0 pending, a new 2.0 goes
  // last and a new 0.5 first.
  auto it = std::upper_bound(script_.begin() + static_cast<long>(next_), script_.end(), e,
                             [](const Event& a, const Event& b) { return a.time < b.time; });
  script_.insert(it, std::move(e));
}

namespace {
InputScript::Event Make(InputScript::Event::Kind kind, bool releaseNextFrame = false, EventTime stamp = std::nullopt) {
  InputScript::Event e;
  e.kind = kind;
  e.releaseNextFrame = releaseNextFrame;
  e.stamp = stamp;
  return e;
}
}  // namespace

using Kind = InputScript::Event::Kind;

void InputScript::KeyDown(double t, Key k, EventTime stamp) {
  Event e = Make(Kind::KeyDown, false, stamp);
  e.key = k;
  At(t, e);
}
void InputScript::KeyUp(double t, Key k, EventTime stamp) {
  Event e = Make(Kind::KeyUp, false, stamp);
  e.key = k;
  At(t, e);
}
void InputScript::KeyPress(double t, Key k, EventTime stamp) {
  Event e = Make(Kind::KeyDown, true, stamp);
  e.key = k;
  At(t, e);
}
void InputScript::Click(double t, Vec2 p, EventTime stamp) {
  Event e = Make(Kind::MouseDown, true, stamp);
  e.position = p;
  At(t, e);
}
void InputScript::Touch(double t, Vec2 p, int finger, bool down, EventTime stamp) {
  Event e = Make(down ? Kind::TouchDown : Kind::TouchUp, false, stamp);
  e.position = p;
  e.finger = finger;
  At(t, e);
}
void InputScript::Tap(double t, Vec2 p, EventTime stamp) {
  Event e = Make(Kind::TouchDown, true, stamp);
  e.position = p;
  At(t, e);
}
void InputScript::WindowSize(double t, Vec2 pixels) {
  Event e = Make(Kind::WindowSize);
  e.position = pixels;
  At(t, e);
}
void InputScript::ResizeWindow(Vec2 pixels) { Canvas::SetScreenSize(pixels); }
void InputScript::Text(double t, std::string utf8) {
  Event e = Make(Kind::Text);
  e.text = std::move(utf8);
  At(t, e);
}

namespace {
void Apply(InputState& in, const InputScript::Event& e) {
  using K = InputScript::Event::Kind;
  switch (e.kind) {
    case K::KeyDown: in.KeyDown(e.key, e.stamp); break;
    case K::KeyUp: in.KeyUp(e.key, e.stamp); break;
    case K::MouseMove: in.MouseMove(e.position); break;
    case K::MouseDown:
      // MouseButton takes no position, so the pointer is moved there first.
      in.MouseMove(e.position);
      in.MouseButton(true, e.stamp);
      break;
    case K::MouseUp:
      in.MouseMove(e.position);
      in.MouseButton(false, e.stamp);
      break;
    case K::TouchDown: in.TouchEvent(e.finger, e.position, TouchPhase::Began, e.stamp); break;
    case K::TouchUp: in.TouchEvent(e.finger, e.position, TouchPhase::Ended, e.stamp); break;
    case K::Text: in.TextInput(e.text); break;
    case K::WindowSize: break;  // not input: Replay hands it to ResizeWindow
  }
}
}  // namespace

void InputScript::Replay(InputState& in) {
  using K = Event::Kind;
  // Releases go before new presses: a key pressed in frame 10 and again in frame 11 gets its
  // release, then the second press.
  for (auto it = deferred_.begin(); it != deferred_.end();) {
    if (it->first <= Time::frameCount) {
      Apply(in, it->second);
      it = deferred_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < script_.size() && script_[next_].time <= Time::timeAsDouble) {
    const Event& e = script_[next_++];
    if (e.kind == K::WindowSize) {
      ResizeWindow(e.position);
      continue;
    }
    Apply(in, e);
    if (e.releaseNextFrame) {
      Event up = e;
      up.releaseNextFrame = false;
      up.stamp.reset();
      // Kinds other than KeyDown and TouchDown end as MouseUp, so releaseNextFrame belongs on
      // presses only.
      up.kind = e.kind == K::KeyDown ? K::KeyUp : e.kind == K::TouchDown ? K::TouchUp : K::MouseUp;
      deferred_.push_back({Time::frameCount + 1, up});
    }
  }
  // Replayed events are never read again: once they are most of the script
  // they go, so a long scripted run (the perfect player adds a press per
  // note) keeps only what is still due.
  if (next_ >= kCompactAfter && 2 * next_ >= script_.size()) {
    // With 3000 events this happens once 1500 are replayed. next_ must return to 0 with the erase,
    // as At and PendingEvents count from it.
    script_.erase(script_.begin(), script_.begin() + static_cast<long>(next_));
    next_ = 0;
  }
}

}  // namespace hopsa
