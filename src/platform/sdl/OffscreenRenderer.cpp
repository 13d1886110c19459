/*
 * Draws into a picture in memory instead of a window. An SDL software renderer paints on surface_,
 * and draw_, an SdlRenderer on top of it, carries out the drawing calls that are forwarded here.
 * Each of the three depends on the one before, so they are made in that order and released in
 * reverse. Drawing may still be queued in SDL, so reading pixels or saving flushes it first.
 */
#include "platform/sdl/OffscreenRenderer.h"

#include <SDL2/SDL_image.h>

#include "engine/Log.h"

namespace hopsa {

// A failed step logs and returns with the later handles still empty; the drawing calls then do
// nothing. PixelAt reads four bytes per pixel, so the format must be a 32-bit one.
OffscreenRenderer::OffscreenRenderer(int width, int height, Uint32 format) {
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
  if (!surface_) {
    Log::Error(std::string("Cannot make an offscreen picture: ") + SDL_GetError());
    return;
  }
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) {
    Log::Error(std::string("Cannot make a software renderer: ") + SDL_GetError());
    return;
  }
  draw_ = std::make_unique<SdlRenderer>(renderer_.get(), surface_->format->format);
}

bool OffscreenRenderer::Resize(int width, int height) {
  if (surface_ && surface_->w == width && surface_->h == height) return true;
  const Uint32 format = surface_ ? surface_->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  // The replacement is built completely first, so a failure leaves the present picture usable. On
  // success the new picture starts afresh; the old contents are not copied.
  OffscreenRenderer next(width, height, format);
  if (!next.ok()) return false;
  // The old drawing objects go before the surface they paint on is replaced.
  draw_.reset();
  renderer_.reset();
  surface_ = std::move(next.surface_);
  renderer_ = std::move(next.renderer_);
  draw_ = std::move(next.draw_);
  return true;
}

OffscreenRenderer::~OffscreenRenderer() {
  draw_.reset();
  renderer_.reset();
  surface_.reset();
}

int OffscreenRenderer::width() const { return surface_ ? surface_->w : 0; }
int OffscreenRenderer::height() const { return surface_ ? surface_->h : 0; }

bool OffscreenRenderer::SavePng(const std::string& path) const {
  if (!ok()) {
    Log::Error("Cannot save " + path + ": no offscreen picture");
    return false;
  }
  // SDL may batch drawing commands; without the flush the file could miss the latest ones.
  SDL_RenderFlush(renderer_.get());
  if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
    Log::Error("Cannot save " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

Color OffscreenRenderer::PixelAt(int x, int y) const {
  // A point outside the picture gives the clear colour, so callers need no bounds check.
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  if (renderer_) SDL_RenderFlush(renderer_.get());  // queued drawing reaches the picture
  SDL_LockSurface(surface_.get());
  // Rows are pitch bytes apart, which can be more than width x 4: with a pitch of 64, pixel (2, 3)
  // starts at byte 3 x 64 + 2 x 4 = 200.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  Uint32 px;
  SDL_memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
  SDL_UnlockSurface(surface_.get());
  Uint8 r, g, b, a;
  SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Vec2 OffscreenRenderer::ScreenSize() const {
  return {static_cast<float>(width()), static_cast<float>(height())};
}
void OffscreenRenderer::Clear(Color c) {
  if (draw_) draw_->Clear(c);
}
void OffscreenRenderer::DrawSprite(const Sprite& s, const Rect& dst, float rot, Color tint, bool flipX) {
  if (draw_) draw_->DrawSprite(s, dst, rot, tint, flipX);
}
void OffscreenRenderer::FillRect(const Rect& dst, Color c) {
  if (draw_) draw_->FillRect(dst, c);
}
void OffscreenRenderer::OutlineRect(const Rect& dst, Color c, float thickness) {
  if (draw_) draw_->OutlineRect(dst, c, thickness);
}
void OffscreenRenderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (draw_) draw_->DrawText(text, box, style);
}
Vec2 OffscreenRenderer::MeasureText(std::string_view text, float size, bool bold) {
  // Without a renderer the text has no width but keeps its line height.
  return draw_ ? draw_->MeasureText(text, size, bold) : Vec2{0, size};
}

}  // namespace hopsa
