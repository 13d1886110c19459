/*
 * Collects key, mouse, touch and text events into one shared state and answers the game's input
 * queries from it. Event methods update what is held and also mark presses and releases for the
 * current frame, so a tap that starts and ends between two frames is still seen. BeginFrame wipes
 * those marks but keeps what is held, so it has to run before the new frame's events are fed in.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Services.h"
#include "engine/Time.h"

namespace hopsa {
namespace {
constexpr const char* kKeyNames[] = {"Left", "Right", "Up", "Down", "Space", "Return", "Escape", "Backspace",
                                     "Tab", "Delete", "W", "A", "S", "D", "Home", "End", "F1",
                                     "PadA", "PadB", "PadX", "PadY", "PadLeftShoulder", "PadRightShoulder",
                                     "PadUp", "PadDown", "PadLeft", "PadRight", "PadStart", "PadBack"};
// Names are looked up by the key's number, so their order must follow the Key enum; this checks
// only the count.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
InputState gState;
bool gMouseAsTouch = false;
bool gPrimaryPointerCoarse = false;
}  // namespace

const char* InputKindName(InputKind kind) { return kind == InputKind::Touch ? "Touch" : "Keys"; }

const char* KeyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

// Relies on the pad keys standing together in the enum, from PadA to PadBack.
bool IsPadKey(Key key) { return key >= Key::PadA && key <= Key::PadBack; }

// Matching is exact, including case. The names after the loop are aliases, which KeyName never
// returns.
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

// Scales the event's age to game time and clamps it to the current frame. With now = 10, deltaTime
// 0.016 and timeScale 1, an event 0.01 s old gives 9.99, and one 0.05 s old gives 9.984 instead of
// 9.95.
double EventTimeOnEngineClock(double eventSeconds, double frameSeconds) {
  const double now = Time::timeAsDouble;
  const double t = now - (frameSeconds - eventSeconds) * static_cast<double>(Time::timeScale);
  const double previous = now - static_cast<double>(Time::deltaTime);
  return std::min(now, std::max(previous, t));
}

void InputState::BeginFrame() {
  down.fill(false);
  up.fill(false);
  downTime.fill(std::nullopt);
  upTime.fill(std::nullopt);
  mouseDown = mouseUp = false;
  mouseDownTime = mouseUpTime = pointerDownTime = std::nullopt;
  text.clear();
  pointerEvents.clear();
  // Ended touches leave; the others stand still until they move.
  touches.erase(std::remove_if(touches.begin(), touches.end(),
                               [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                touches.end());
  for (auto& t : touches) t.phase = TouchPhase::Stationary;
}

void InputState::KeyDown(Key k, EventTime time) {
  auto i = static_cast<size_t>(k);
  // Key repeats while held make no new press. If a key is pressed twice in one frame, the time of
  // the first press is kept.
  if (!held[i]) {
    if (!down[i]) downTime[i] = time;
    down[i] = true;
  }
  held[i] = true;
  lastKind = InputKind::Keys;
}

void InputState::KeyUp(Key k, EventTime time) {
  auto i = static_cast<size_t>(k);
  // A release without a known press is ignored, so GetKeyUp does not report it.
  if (held[i] || down[i]) {
    if (!up[i]) upTime[i] = time;
    up[i] = true;
  }
  held[i] = false;
}

void InputState::MouseMove(Vec2 p) { mouse = p; }

void InputState::MouseButton(bool isDown, EventTime time) {
  if (gMouseAsTouch) {
    // The mouse acts as finger 0 at the last MouseMove position, so the move must be fed before
    // the button. The mouse's own flags stay untouched.
    TouchEvent(0, mouse, isDown ? TouchPhase::Began : TouchPhase::Ended, time);
    return;
  }
  if (isDown) {
    if (!mouseHeld) {
      if (!mouseDown) mouseDownTime = time;
      mouseDown = true;
    }
    mouseHeld = true;
    // Shared with touches: holds the first press of the frame, whichever pointer made it.
    if (!pointerDownTime) pointerDownTime = time;
  } else {
    if (mouseHeld || mouseDown) {
      if (!mouseUp) mouseUpTime = time;
      mouseUp = true;
    }
    mouseHeld = false;
  }
  // The flags merge several clicks in one frame; this queue keeps each press and release in order.
  pointerEvents.push_back({-1, mouse, isDown, time});
}

void InputState::TouchEvent(int fingerId, Vec2 p, TouchPhase phase, EventTime time) {
  auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches.end()) {
    // Moves and releases of a finger that is not being tracked are dropped, and no pointer event
    // is queued for them.
    if (phase != TouchPhase::Began) return;
    touches.push_back({fingerId, p, TouchPhase::Began, time});
  } else if (it->phase == TouchPhase::Began && phase != TouchPhase::Ended && phase != TouchPhase::Canceled) {
    it->position = p;  // keeps Began (and its time) for this frame
  } else {
    // A touch that begins and ends in one frame shows only its end here, but pointerEvents still
    // holds both.
    it->position = p;
    it->phase = phase;
    it->time = time;
  }
  if (phase == TouchPhase::Began) {
    lastKind = InputKind::Touch;
    pointerEvents.push_back({fingerId, p, true, time});
    if (!pointerDownTime) pointerDownTime = time;
  }
  // A cancelled touch also queues a release, so no press is left open.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) pointerEvents.push_back({fingerId, p, false, time});
}

void InputState::TextInput(std::string_view utf8) { text += utf8; }

// Including `down` makes a key pressed and released within one frame read as held for that frame.
bool Input::GetKey(Key k) { return gState.held[static_cast<size_t>(k)] || gState.down[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(Key k) { return gState.down[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(Key k) { return gState.up[static_cast<size_t>(k)]; }
// Without a press in this frame, the current time is returned.
double Input::GetKeyDownTime(Key k) { return gState.downTime[static_cast<size_t>(k)].value_or(Time::timeAsDouble); }
double Input::GetKeyUpTime(Key k) { return gState.upTime[static_cast<size_t>(k)].value_or(Time::timeAsDouble); }
double Input::GetPointerDownTime() { return gState.pointerDownTime.value_or(Time::timeAsDouble); }
bool Input::GetMouseButton(int b) { return b == 0 && (gState.mouseHeld || gState.mouseDown); }
bool Input::GetMouseButtonDown(int b) { return b == 0 && gState.mouseDown; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && gState.mouseUp; }
Vec2 Input::mousePosition() { return gState.mouse; }
int Input::touchCount() { return static_cast<int>(gState.touches.size()); }
// An index outside 0..touchCount() - 1 throws. Use the reference at once: new events and
// BeginFrame change the list.
const Touch& Input::GetTouch(int index) { return gState.touches.at(static_cast<size_t>(index)); }
const std::string& Input::inputString() { return gState.text; }
void Input::SetMouseAsTouch(bool on) { gMouseAsTouch = on; }
bool Input::mouseAsTouch() { return gMouseAsTouch; }
// The platform guess serves only until the first key or touch arrives. Plain mouse clicks do not
// change the kind.
InputKind Input::lastInputKind() {
  if (gState.lastKind) return *gState.lastKind;
  return Application::isMobilePlatform() || gPrimaryPointerCoarse ? InputKind::Touch : InputKind::Keys;
}
void Input::SetPrimaryPointerCoarse(bool coarse) { gPrimaryPointerCoarse = coarse; }
InputState& Input::State() { return gState; }
void Input::BeginFrame() { gState.BeginFrame(); }
// The mouse-as-touch setting survives a reset.
void Input::Reset() {
  gState = InputState{};
  gPrimaryPointerCoarse = false;
}

}  // namespace hopsa
