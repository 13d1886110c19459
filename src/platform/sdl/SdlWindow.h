#pragma once
#include <string>

#include "platform/sdl/SdlHandles.h"

namespace hopsa {

// A resizable window with a renderer: accelerated with vsync when the machine
// has one, else SDL's software renderer (which is what a dummy or offscreen
// video driver offers).
class SdlWindow {
 public:
  struct Options {
    std::string title = "Hopsa";
    int width = 1280, height = 720;
    bool vsync = true;
  };

  // Check ok(); error() says why there is no window.
  explicit SdlWindow(const Options& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  bool vsync() const { return vsync_; }
  bool software() const { return software_; }
  std::string rendererName() const;

 private:
  SdlWindowPtr window_;
  SdlRendererPtr renderer_;
  bool vsync_ = false;
  bool software_ = false;
  std::string error_;
};

}  // namespace hopsa
