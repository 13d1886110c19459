#include "platform/sdl/SdlWindow.h"

namespace hopsa {

SdlWindow::SdlWindow(const Options& o) {
  window_.reset(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    error_ = std::string("Cannot open a window: ") + SDL_GetError();
    return;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, flags));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    error_ = std::string("Cannot make a renderer: ") + SDL_GetError();
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The software renderer reports vsync when asked but copies to the window
  // without waiting for the display; the frame loop has to pace itself then.
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !software_;
}

SdlWindow::~SdlWindow() {
  renderer_.reset();
  window_.reset();
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_.get(), &info) != 0 || !info.name) return "none";
  return info.name;
}

}  // namespace hopsa
