/*
 * Owning handles for SDL, SDL_ttf and SDL_mixer objects: one stateless deleter has an overload per
 * type, and unique_ptr calls the matching one only for non-null pointers.
 */
#pragma once
#include <memory>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>

namespace hopsa {

// Frees each SDL object with its own function, so unique_ptr can own it.
struct SdlDeleter {
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  // Also frees the renderer's textures, so texture handles must be reset before their renderer.
  void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
  void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
  void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
  void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
  void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlFontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
using SdlChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;

}  // namespace hopsa
