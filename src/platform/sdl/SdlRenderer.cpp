#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_image.h>

#include "engine/Log.h"

namespace hopsa {

Uint8 SdlRenderer::Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() = default;

size_t SdlRenderer::textureCount() const {
  size_t n = 0;
  for (auto& s : byId_) n += s.texture ? 1 : 0;
  for (auto& [file, s] : byFile_) n += s.texture ? 1 : 0;
  return n;
}

Vec2 SdlRenderer::ScreenSize() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Clear(Color c) {
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  SDL_RenderClear(renderer_);
}

SdlTexturePtr SdlRenderer::Load(const Sprite& sprite) {
  SdlSurfacePtr surface(IMG_Load(sprite.file.c_str()));
  if (!surface) {
    Log::Warning("Cannot load picture " + sprite.file + ": " + IMG_GetError());
    return nullptr;
  }
  SdlTexturePtr t(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!t) {
    Log::Warning("Cannot make a texture for " + sprite.file + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  return t;
}

SDL_Texture* SdlRenderer::Texture(const Sprite& sprite) {
  Slot* slot;
  if (sprite.id > 0) {
    auto index = static_cast<size_t>(sprite.id);
    if (index >= byId_.size()) byId_.resize(index + 1);
    slot = &byId_[index];
  } else {
    slot = &byFile_[sprite.file];
  }
  if (!slot->tried) {
    slot->tried = true;
    slot->texture = Load(sprite);
  }
  return slot->texture.get();
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const Rect& dst, float rotationDegrees, Color tint, bool flipX) {
  if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
  SDL_Texture* t = Texture(sprite);
  if (!t) {
    // A picture that exists but cannot be read still shows where it would be.
    FillRect(dst, Color{1, 0, 1, tint.a});
    return;
  }
  SDL_SetTextureColorMod(t, Channel(tint.r), Channel(tint.g), Channel(tint.b));
  SDL_SetTextureAlphaMod(t, Channel(tint.a));
  SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
  SDL_RendererFlip flip = flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  if (rotationDegrees == 0 && !flipX)
    SDL_RenderCopyF(renderer_, t, nullptr, &r);
  else
    SDL_RenderCopyExF(renderer_, t, nullptr, &r, -static_cast<double>(rotationDegrees), nullptr, flip);
}

void SdlRenderer::FillRect(const Rect& dst, Color c) {
  if (dst.w <= 0 || dst.h <= 0 || c.a <= 0) return;
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::OutlineRect(const Rect& dst, Color c, float thickness) {
  if (dst.w <= 0 || dst.h <= 0 || thickness <= 0 || c.a <= 0) return;
  float t = std::min({thickness, dst.w / 2, dst.h / 2});
  // Four bands that do not overlap, so a translucent frame has even corners.
  FillRect({dst.x, dst.y, dst.w, t}, c);
  FillRect({dst.x, dst.y + dst.h - t, dst.w, t}, c);
  FillRect({dst.x, dst.y + t, t, dst.h - 2 * t}, c);
  FillRect({dst.x + dst.w - t, dst.y + t, t, dst.h - 2 * t}, c);
}

void SdlRenderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (style.color.a <= 0) return;
  const auto* e = text_.Get(text, static_cast<int>(std::lround(style.size)), style.bold, style.align);
  if (!e || !e->texture) return;
  float x = box.x;
  if (style.align == TextAlign::Center) x = box.x + (box.w - e->width) / 2;
  if (style.align == TextAlign::Right) x = box.x + box.w - e->width;
  float y = box.y + (box.h - e->height) / 2;
  // Whole pixels: the texture was rendered at its final size, so it stays sharp.
  SDL_Rect r{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e->width, e->height};
  SDL_Texture* t = e->texture.get();
  SDL_SetTextureColorMod(t, Channel(style.color.r), Channel(style.color.g), Channel(style.color.b));
  SDL_SetTextureAlphaMod(t, Channel(style.color.a));
  SDL_RenderCopy(renderer_, t, nullptr, &r);
}

Vec2 SdlRenderer::MeasureText(std::string_view text, float size, bool bold) {
  const auto* e = text_.Get(text, static_cast<int>(std::lround(size)), bold, TextAlign::Left);
  if (!e) return {0, text.empty() ? 0 : size};
  return {static_cast<float>(e->width), static_cast<float>(e->height)};
}

}  // namespace hopsa
