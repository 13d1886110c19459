#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace hopsa {

// Input given ahead of time: key, click, touch and text events at engine
// clock readings, replayed into the frame's input in the first frame whose
// clock reads at least the event's time. It is how scripted runs and the
// perfect player press keys without knowing which backend runs the frames:
// a backend that can replay a script hands one out (Backend::Script), game
// code asks World::Get().inputScript() and gets null where there is none
// (a window with a real keyboard).
class InputScript {
 public:
  struct Event {
    double time = 0;
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, TouchDown, TouchUp, Text, WindowSize } kind = Kind::KeyDown;
    Key key = Key::Space;
    Vec2 position;  // screen pixels; a window size's width and height
    int finger = 0;
    std::string text;
    bool releaseNextFrame = false;  // a press: the matching release follows one frame later
    // When the event happened on the engine clock, if not at the replaying
    // frame's time: a press stamped between two frames, or a stamp that
    // differs from its delivery (a late or early event). Key, click and touch
    // events carry it; the frame-delayed release carries none.
    EventTime stamp;
  };

  virtual ~InputScript() = default;

  // Events are kept in time order (stable for equal times).
  void At(double time, Event e);
  // `stamp`: the event's own time (see Event::stamp); by default none.
  void KeyDown(double time, Key k, EventTime stamp = std::nullopt);
  void KeyUp(double time, Key k, EventTime stamp = std::nullopt);
  void KeyPress(double time, Key k, EventTime stamp = std::nullopt);  // down at time, up one frame later
  void Click(double time, Vec2 screenPoint, EventTime stamp = std::nullopt);  // press at time, release one frame later
  void Touch(double time, Vec2 screenPoint, int finger, bool down, EventTime stamp = std::nullopt);
  void Tap(double time, Vec2 screenPoint, EventTime stamp = std::nullopt);  // finger 0 down, up one frame later
  // The window (or the headless picture) takes a new size in the first frame
  // at or after `time`, before that frame's input: as a window dragged to
  // another shape or a phone turned round mid-run.
  void WindowSize(double time, Vec2 pixels);
  void Text(double time, std::string utf8);
  size_t PendingEvents() const { return script_.size() - next_; }

  // The clock step between two frames of the run that replays the script;
  // a player looking one frame ahead reads it. 0 when frames are not stepped
  // at a fixed rate.
  double FrameStep() const { return frameStep_; }
  void SetFrameStep(double seconds) { frameStep_ = seconds; }

  // Applies what is due this frame (by Time::timeAsDouble and Time::frameCount)
  // to `input`: first the releases of earlier presses, then due events in order.
  void Replay(InputState& input);

 protected:
  // Puts a scripted window size into effect. Here the screen size the layout
  // reads; a backend with a picture resizes that too.
  virtual void ResizeWindow(Vec2 pixels);

 private:
  static constexpr size_t kCompactAfter = 1024;  // replayed events kept at most (about)
  std::vector<Event> script_;
  size_t next_ = 0;
  std::vector<std::pair<int, Event>> deferred_;  // frame-delayed releases
  double frameStep_ = 0;
};

}  // namespace hopsa
