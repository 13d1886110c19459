#pragma once
#include <memory>
#include <string>

#include "engine/Renderer.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlRenderer.h"

namespace hopsa {

// Draws into an ARGB8888 picture in memory (the layout SDL's software
// renderer blits fastest) with SDL's software renderer, through
// the same SdlRenderer code the desktop window uses. Needs no display and no
// SDL video driver; a frame can be saved as PNG or read back pixel by pixel.
class OffscreenRenderer : public IRenderer {
 public:
  // `format` is the picture's layout: ARGB8888 by default, XRGB8888
  // (SDL_PIXELFORMAT_RGB888) draws like a desktop window without a GPU.
  explicit OffscreenRenderer(int width = 1280, int height = 720, Uint32 format = SDL_PIXELFORMAT_ARGB8888);
  ~OffscreenRenderer() override;

  bool ok() const { return draw_ != nullptr; }
  // A new, blank picture of another size (a window resized mid-run); the
  // pictures and texts drawn so far are loaded again as they are drawn.
  // False (and a logged error) when it cannot be made: the old one stays.
  bool Resize(int width, int height);
  int width() const;
  int height() const;

  // Writes the current picture; false (and a logged error) when it cannot.
  bool SavePng(const std::string& path) const;
  // The pixel at (x, y), origin top-left; transparent black outside the picture.
  Color PixelAt(int x, int y) const;
  SDL_Surface* surface() const { return surface_.get(); }
  SdlRenderer* sdlRenderer() const { return draw_.get(); }

  Vec2 ScreenSize() const override;
  void Clear(Color c) override;
  void DrawSprite(const Sprite& sprite, const Rect& dst, float rotationDegrees, Color tint, bool flipX) override;
  void FillRect(const Rect& dst, Color c) override;
  void OutlineRect(const Rect& dst, Color c, float thickness) override;
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
  Vec2 MeasureText(std::string_view text, float size, bool bold) override;

 private:
  // Declared in destruction order: the drawing code, then its renderer, then the picture.
  SdlSurfacePtr surface_;
  SdlRendererPtr renderer_;
  std::unique_ptr<SdlRenderer> draw_;
};

}  // namespace hopsa
