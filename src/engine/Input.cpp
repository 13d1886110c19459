#include "engine/Input.h"

#include <algorithm>

namespace hopsa {
namespace {
constexpr const char* kKeyNames[] = {"Left", "Right", "Up", "Down", "Space", "Return", "Escape", "Backspace",
                                     "Tab", "Delete", "W", "A", "S", "D", "Home", "End", "F1",
                                     "PadA", "PadB", "PadX", "PadY", "PadLeftShoulder", "PadRightShoulder",
                                     "PadUp", "PadDown", "PadLeft", "PadRight", "PadStart", "PadBack"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
InputState gState;
bool gMouseAsTouch = false;
}  // namespace

const char* KeyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

bool IsPadKey(Key key) { return key >= Key::PadA && key <= Key::PadBack; }

std::optional<Key> KeyFromName(std::string_view name) {
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  if (name == "Enter") return Key::Return;
  if (name == "LeftArrow") return Key::Left;
  if (name == "RightArrow") return Key::Right;
  if (name == "UpArrow") return Key::Up;
  if (name == "DownArrow") return Key::Down;
  return std::nullopt;
}

void InputState::BeginFrame() {
  down.fill(false);
  up.fill(false);
  mouseDown = mouseUp = false;
  text.clear();
  pointerEvents.clear();
  // Ended touches leave; the others stand still until they move.
  touches.erase(std::remove_if(touches.begin(), touches.end(),
                               [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                touches.end());
  for (auto& t : touches) t.phase = TouchPhase::Stationary;
}

void InputState::KeyDown(Key k) {
  auto i = static_cast<size_t>(k);
  if (!held[i]) down[i] = true;
  held[i] = true;
}

void InputState::KeyUp(Key k) {
  auto i = static_cast<size_t>(k);
  if (held[i] || down[i]) up[i] = true;
  held[i] = false;
}

void InputState::MouseMove(Vec2 p) { mouse = p; }

void InputState::MouseButton(bool isDown) {
  if (gMouseAsTouch) {
    TouchEvent(0, mouse, isDown ? TouchPhase::Began : TouchPhase::Ended);
    return;
  }
  if (isDown) {
    if (!mouseHeld) mouseDown = true;
    mouseHeld = true;
  } else {
    if (mouseHeld || mouseDown) mouseUp = true;
    mouseHeld = false;
  }
  pointerEvents.push_back({-1, mouse, isDown});
}

void InputState::TouchEvent(int fingerId, Vec2 p, TouchPhase phase) {
  auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches.end()) {
    if (phase != TouchPhase::Began) return;
    touches.push_back({fingerId, p, TouchPhase::Began});
  } else if (it->phase == TouchPhase::Began && phase != TouchPhase::Ended && phase != TouchPhase::Canceled) {
    it->position = p;  // keeps Began for this frame
  } else {
    it->position = p;
    it->phase = phase;
  }
  if (phase == TouchPhase::Began) pointerEvents.push_back({fingerId, p, true});
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) pointerEvents.push_back({fingerId, p, false});
}

void InputState::TextInput(std::string_view utf8) { text += utf8; }

bool Input::GetKey(Key k) { return gState.held[static_cast<size_t>(k)] || gState.down[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(Key k) { return gState.down[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(Key k) { return gState.up[static_cast<size_t>(k)]; }
bool Input::GetMouseButton(int b) { return b == 0 && (gState.mouseHeld || gState.mouseDown); }
bool Input::GetMouseButtonDown(int b) { return b == 0 && gState.mouseDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && gState.mouseUp; }
Vec2 Input::mousePosition() { return gState.mouse; }
int Input::touchCount() { return static_cast<int>(gState.touches.size()); }
const Touch& Input::GetTouch(int index) { return gState.touches.at(static_cast<size_t>(index)); }
const std::string& Input::inputString() { return gState.text; }
void Input::SetMouseAsTouch(bool on) { gMouseAsTouch = on; }
bool Input::mouseAsTouch() { return gMouseAsTouch; }
InputState& Input::State() { return gState; }
void Input::BeginFrame() { gState.BeginFrame(); }
void Input::Reset() {
  gState = InputState{};
}

}  // namespace hopsa
