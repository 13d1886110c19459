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

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin top-left
  TouchPhase phase = TouchPhase::Began;
};

// This frame's raw input. Backends write into it; Input reads it.
// A press and a release inside one frame count as both.
class InputState {
 public:
  void BeginFrame();
  void KeyDown(Key k);
  void KeyUp(Key k);
  void MouseMove(Vec2 p);
  void MouseButton(bool down);
  void TouchEvent(int fingerId, Vec2 p, TouchPhase phase);
  void TextInput(std::string_view utf8);

  std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{};
  Vec2 mouse;
  bool mouseHeld = false, mouseDown = false, mouseUp = false;
  std::vector<Touch> touches;  // touches of this frame (ended ones stay for the frame)
  std::string text;            // characters typed this frame
  // Presses that happened and ended within this frame: the pointer system
  // still sees a press and a release.
  struct Press {
    int pointerId;
    Vec2 position;
    bool down;
  };
  std::vector<Press> pointerEvents;  // in arrival order
};

// Read access for game code.
class Input {
 public:
  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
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

  static InputState& State();
  static void BeginFrame();
  static void Reset();
};

}  // namespace hopsa
