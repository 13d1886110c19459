#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace hopsa {

// The keys and buttons the game and its menus use. A gamepad's buttons are
// keys too (the Pad* ones, named after the standard controller layout), so
// a binding, a menu or a script treats a keyboard and a gamepad alike.
enum class Key {
  Left, Right, Up, Down, Space, Return, Escape, Backspace, Tab, Delete,
  W, A, S, D, Home, End, F1,
  PadA, PadB, PadX, PadY, PadLeftShoulder, PadRightShoulder,
  PadUp, PadDown, PadLeft, PadRight, PadStart, PadBack,
  Count
};
// True for the Pad* keys.
bool IsPadKey(Key key);
const char* KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// What the player plays with: a touch screen, or keys (a keyboard or a
// gamepad's buttons). Hints and spoken help follow it, not the platform.
enum class InputKind { Keys, Touch };
const char* InputKindName(InputKind kind);

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin top-left
  TouchPhase phase = TouchPhase::Began;
  std::optional<double> time;  // engine clock of its last phase change, when the backend knows it
};

// When an event happened, on the engine clock (Time::timeAsDouble's seconds);
// empty when the backend cannot tell (the reader then takes the frame's time).
using EventTime = std::optional<double>;

// A backend's event time on the engine clock. `eventSeconds` and
// `frameSeconds` are on the backend's own clock (seconds); `frameSeconds` is
// its reading when this frame's clock was read (the real time that set the
// frame's step). An event that long before lies that long, times
// Time::timeScale, before Time::timeAsDouble, but never before the previous
// frame's time (a stalled frame's clock step is cut to Time::maxDeltaTime)
// nor after this frame's (an event read after the frame began).
double EventTimeOnEngineClock(double eventSeconds, double frameSeconds);

// This frame's raw input. Backends write into it; Input reads it.
// A press and a release inside one frame count as both. Each event may carry
// its time on the engine clock: a backend maps its own event clock onto the
// engine's (see DesktopBackend and WebBackend), a script gives it outright.
// A key pressed twice in one frame keeps the first press's time.
class InputState {
 public:
  void BeginFrame();
  void KeyDown(Key k, EventTime time = std::nullopt);
  void KeyUp(Key k, EventTime time = std::nullopt);
  void MouseMove(Vec2 p);
  void MouseButton(bool down, EventTime time = std::nullopt);
  void TouchEvent(int fingerId, Vec2 p, TouchPhase phase, EventTime time = std::nullopt);
  void TextInput(std::string_view utf8);

  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held{}, down{}, up{};
  std::array<EventTime, kKeys> downTime{}, upTime{};  // of this frame's down/up edges
  Vec2 mouse;
  bool mouseHeld = false, mouseDown = false, mouseUp = false;
  EventTime mouseDownTime, mouseUpTime;
  EventTime pointerDownTime;   // the first mouse or touch press of this frame
  std::vector<Touch> touches;  // touches of this frame (ended ones stay for the frame)
  std::string text;            // characters typed this frame
  // Presses that happened and ended within this frame: the pointer system
  // still sees a press and a release.
  struct Press {
    int pointerId;
    Vec2 position;
    bool down;
    EventTime time;
  };
  std::vector<Press> pointerEvents;  // in arrival order
  // The kind of the last key press or touch, kept across frames (a mouse
  // changes nothing: it is neither a finger nor a key); none before the first.
  std::optional<InputKind> lastKind;
};

// Read access for game code.
class Input {
 public:
  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
  // The engine-clock time of this frame's press (release) of `k`: the
  // event's own time when the backend gave one, else this frame's time
  // (Time::timeAsDouble). Also the frame's time when `k` did not go down.
  static double GetKeyDownTime(Key k);
  static double GetKeyUpTime(Key k);
  // As above for this frame's first pointer press (mouse button or touch).
  static double GetPointerDownTime();
  static bool GetMouseButton(int button);       // 0 = primary
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();                  // screen pixels, origin top-left
  static int touchCount();
  static const Touch& GetTouch(int index);
  static const std::string& inputString();
  // On touch platforms a mouse press is turned into a touch (emulation on desktop).
  static void SetMouseAsTouch(bool on);
  static bool mouseAsTouch();
  // The kind of input the player uses: that of the last key press or touch;
  // before the first one, what the device is made for: touch on a phone or
  // where the backend reports a coarse primary pointer (a tablet's browser),
  // else keys.
  static InputKind lastInputKind();
  // Backends that can tell the primary pointer is a finger say so at start.
  static void SetPrimaryPointerCoarse(bool coarse);

  static InputState& State();
  static void BeginFrame();
  static void Reset();
};

}  // namespace hopsa
