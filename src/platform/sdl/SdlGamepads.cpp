/*
 * Turns SDL controller events into key presses and releases on the engine's input state.
 * Controllers enter the list at start or on an added event and leave it on a removed event. Button
 * events update a per-controller bit mask as well as the keys, and unplugging reads that mask to
 * release what was still down.
 */
#include "platform/sdl/SdlGamepads.h"

#include <optional>
#include <string>

#include <SDL2/SDL.h>

#include "engine/Log.h"
#include "platform/sdl/SdlSubsystem.h"

namespace hopsa {
namespace {
std::optional<Key> PadKey(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
    // Other buttons, such as guide or the stick clicks, have no key and send nothing.
    default: return std::nullopt;
  }
}
}  // namespace

SdlGamepads::SdlGamepads() : subsystem_(std::make_unique<SdlSubsystem>(SDL_INIT_GAMECONTROLLER)) {
  if (!subsystem_->ok()) {
    Log::Warning("Gamepads are off: SDL's game controller support did not start (" + subsystem_->error() + ")");
    return;
  }
  SDL_GameControllerEventState(SDL_ENABLE);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

SdlGamepads::~SdlGamepads() {
  // This body runs before the members are destroyed, so the controllers close while the subsystem
  // object still exists.
  for (auto& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
}

bool SdlGamepads::ok() const { return subsystem_->ok(); }

// The pointer leads into the vector: opening or closing a controller can invalidate it, so don't
// keep it across events.
SdlGamepads::Pad* SdlGamepads::Find(int32_t id) {
  for (auto& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

void SdlGamepads::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;  // a joystick without a known layout
  // A device index is only a place in SDL's current list and can shift; the instance id stays the
  // same while the controller is connected, so pads are stored under it.
  const int32_t id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || Find(id)) return;  // SDL also announces the controllers found at start
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  const char* name = SDL_GameControllerName(c);
  Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
  pads_.push_back({id, c, 0});
}

void SdlGamepads::Close(int32_t id, InputState* input, EventTime time) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->id != id) continue;
    // With A (bit 0) and start (bit 6) down, held is 65 and the loop sends KeyUp for PadA and
    // PadStart; held bits without a key are skipped.
    if (input)
      for (int b = 0; b < 32; ++b)
        if (it->held & (1u << b))
          if (auto k = PadKey(b)) input->KeyUp(*k, time);
    Log::Info("Gamepad disconnected");
    SDL_GameControllerClose(it->controller);
    // Erasing invalidates the iterator, so the loop must end here.
    pads_.erase(it);
    return;
  }
}

bool SdlGamepads::HandleEvent(const SDL_Event& e, InputState& in, EventTime time) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // In an added event this field is a device index, in a removed event an instance id.
      Open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which, &in, time);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const int b = e.cbutton.button;
      // The range check keeps the shift inside the 32-bit mask.
      if (Pad* p = Find(e.cbutton.which); p && b >= 0 && b < 32) {
        if (down)
          p->held |= 1u << b;
        else
          p->held &= ~(1u << b);
      }
      if (auto k = PadKey(b)) {
        if (down)
          in.KeyDown(*k, time);
        else
          in.KeyUp(*k, time);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default: return false;
  }
}

}  // namespace hopsa
