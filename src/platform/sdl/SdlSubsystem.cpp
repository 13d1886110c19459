/*
 * A failed start keeps SDL's message and leaves the destructor nothing to release.
 */
#include "platform/sdl/SdlSubsystem.h"

#include <SDL2/SDL.h>

namespace hopsa {

SdlSubsystem::SdlSubsystem(uint32_t flags) : flags_(flags) {
  ok_ = SDL_InitSubSystem(flags) == 0;
  if (!ok_) error_ = SDL_GetError();
}

SdlSubsystem::~SdlSubsystem() {
  if (ok_) SDL_QuitSubSystem(flags_);
}

}  // namespace hopsa
