#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace hopsa {

class SdlSubsystem;

// SDL's game controllers as the engine's Pad* keys. Holds SDL's game
// controller subsystem open, opens every controller attached at start and
// each one plugged in later (SDL_CONTROLLERDEVICEADDED), closes one that is
// unplugged (SDL_CONTROLLERDEVICEREMOVED) and releases the buttons it held,
// so no key stays down. Buttons on the standard layout: A, B, X, Y, the two
// shoulders, the D-pad, start and back; several controllers press the same
// keys.
class SdlGamepads {
 public:
  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // False (with a warning logged once) when SDL has no game controller support here.
  bool ok() const;
  // A controller event into `input` with its time on the engine clock; true
  // when `e` was a controller event (handled or not).
  bool HandleEvent(const SDL_Event& e, InputState& input, EventTime time);
  int count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    int32_t id;  // SDL's joystick instance id
    _SDL_GameController* controller;
    uint32_t held;  // bit per SDL button that is down
  };
  void Open(int deviceIndex);
  void Close(int32_t id, InputState* input, EventTime time);
  Pad* Find(int32_t id);

  std::unique_ptr<SdlSubsystem> subsystem_;
  std::vector<Pad> pads_;
};

}  // namespace hopsa
