#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_image.h>

#include "engine/Log.h"

namespace hopsa {

Uint8 SdlRenderer::Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Uint32 targetFormat) : renderer_(renderer), text_(renderer) {
  if (!renderer_) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!software_) return;
  if (!targetFormat)
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) targetFormat = SDL_GetWindowPixelFormat(window);
  if (targetFormat == SDL_PIXELFORMAT_RGB888) opaqueFormat_ = SDL_PIXELFORMAT_RGB888;
}

SdlTexturePtr SdlRenderer::TextureInLayout(SDL_Surface* pixels, Uint32 format, SDL_TextureAccess access) {
  SdlSurfacePtr converted;
  SDL_Surface* px = pixels;
  if (format != pixels->format->format) {
    converted.reset(SDL_ConvertSurfaceFormat(pixels, format, 0));
    if (!converted) return nullptr;
    px = converted.get();
  }
  SdlTexturePtr t(SDL_CreateTexture(renderer_, format, access, px->w, px->h));
  if (t && SDL_UpdateTexture(t.get(), nullptr, px->pixels, px->pitch) != 0) t.reset();
  return t;
}

SdlRenderer::~SdlRenderer() = default;

Vec2 SdlRenderer::ScreenSize() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Clear(Color c) {
  SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  SDL_RenderClear(renderer_);
}

void SdlRenderer::Load(const Sprite& sprite, Slot& slot) {
  SdlSurfacePtr surface(IMG_Load(sprite.file.c_str()));
  if (!surface) {
    Log::Warning("Cannot load picture " + sprite.file + ": " + IMG_GetError());
    return;
  }
  SdlTexturePtr t;
  if (software_) {
    slot.picture = soft::Prepare(surface.get());
    if (slot.picture.fileW == 0) {
      Log::Warning("Cannot convert picture " + sprite.file + ": " + SDL_GetError());
      return;
    }
    slot.loaded = true;
    if (!slot.picture.pixels) return;  // nothing visible: nothing to draw
    // A streaming texture of the software renderer is its own surface, so
    // baked copies read the pixels from it and no second copy is kept.
    SDL_Surface* px = slot.picture.pixels.get();
    t = TextureInLayout(px, slot.picture.opaque ? opaqueFormat_ : px->format->format, SDL_TEXTUREACCESS_STREAMING);
    slot.picture.pixels.reset();
  } else {
    t.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  }
  if (!t) {
    Log::Warning("Cannot make a texture for " + sprite.file + ": " + SDL_GetError());
    slot.loaded = false;
    return;
  }
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
  slot.texture = std::move(t);
  slot.loaded = true;
}

SdlRenderer::Slot& SdlRenderer::SlotFor(const Sprite& sprite) {
  Slot* slot;
  if (sprite.id > 0) {
    auto index = static_cast<size_t>(sprite.id);
    if (index >= byId_.size()) byId_.resize(index + 1);
    slot = &byId_[index];
    slot->key = static_cast<uint32_t>(sprite.id);
  } else {
    slot = &byFile_[sprite.file];
    if (!slot->key) slot->key = nextFileKey_++;
  }
  if (!slot->tried) {
    slot->tried = true;
    Load(sprite, *slot);
  }
  return *slot;
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const Rect& dst, float rotationDegrees, Color tint, bool flipX) {
  if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
  Slot& slot = SlotFor(sprite);
  if (!slot.loaded) {
    // A picture that exists but cannot be read still shows where it would be.
    FillRect(dst, Color{1, 0, 1, tint.a});
    return;
  }
  if (!slot.texture) return;  // fully transparent
  if (software_) {
    DrawSoftware(slot, dst, rotationDegrees, tint, flipX);
    return;
  }
  SDL_Texture* t = slot.texture.get();
  SDL_SetTextureColorMod(t, Channel(tint.r), Channel(tint.g), Channel(tint.b));
  SDL_SetTextureAlphaMod(t, Channel(tint.a));
  SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
  SDL_RendererFlip flip = flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  if (rotationDegrees == 0 && !flipX)
    SDL_RenderCopyF(renderer_, t, nullptr, &r);
  else
    SDL_RenderCopyExF(renderer_, t, nullptr, &r, -static_cast<double>(rotationDegrees), nullptr, flip);
}

namespace {
// How the next copy of `t` blends and what it multiplies in.
void SetDrawMode(SDL_Texture* t, SDL_BlendMode mode, soft::Tint tint) {
  SDL_SetTextureBlendMode(t, mode);
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
}
}  // namespace

void SdlRenderer::Copy(SDL_Texture* t, SDL_BlendMode mode, soft::Tint tint, const SDL_Rect& out, bool flipX) {
  SetDrawMode(t, mode, tint);
  if (flipX)
    SDL_RenderCopyEx(renderer_, t, nullptr, &out, 0, nullptr, SDL_FLIP_HORIZONTAL);
  else
    SDL_RenderCopy(renderer_, t, nullptr, &out);
}

void SdlRenderer::DrawSoftware(Slot& slot, const Rect& dst, float rotationDegrees, Color color, bool flipX) {
  const soft::Picture& pic = slot.picture;
  const soft::Tint tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  if (tint.a == 0) return;
  // Where the visible area lands inside `dst` (mirrored with the picture).
  const float sx = dst.w / static_cast<float>(pic.fileW), sy = dst.h / static_cast<float>(pic.fileH);
  const int left = flipX ? pic.fileW - pic.visible.x - pic.visible.w : pic.visible.x;
  const float vx = dst.x + static_cast<float>(left) * sx, vy = dst.y + static_cast<float>(pic.visible.y) * sy;
  const float vw = static_cast<float>(pic.visible.w) * sx, vh = static_cast<float>(pic.visible.h) * sy;
  SDL_Texture* t = slot.texture.get();
  // Under half a pixel either way nothing shows (a safe-frame strip of no
  // thickness on a screen of the design ratio, give or take rounding): skip
  // it rather than pay SDL's general blit, which allocates when it turns.
  if (vw < 0.5f || vh < 0.5f) return;

  if (rotationDegrees != 0) {
    // Rare, and SDL's rotating blit is general anyway: turn the visible
    // area about the centre of the whole picture.
    SetDrawMode(t, SDL_BLENDMODE_BLEND, tint);
    SDL_FRect r{vx, vy, vw, vh};
    SDL_FPoint centre{dst.x + dst.w / 2 - vx, dst.y + dst.h / 2 - vy};
    SDL_RenderCopyExF(renderer_, t, nullptr, &r, -static_cast<double>(rotationDegrees), &centre,
                      flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    return;
  }

  // Whole pixels, each edge rounded on its own.
  const int x0 = static_cast<int>(std::lround(vx)), x1 = static_cast<int>(std::lround(vx + vw));
  const int y0 = static_cast<int>(std::lround(vy)), y1 = static_cast<int>(std::lround(vy + vh));
  const SDL_Rect out{x0, y0, x1 - x0, y1 - y0};
  if (out.w <= 0 || out.h <= 0) return;

  if (out.w == pic.visible.w && out.h == pic.visible.h && tint.IsWhite() && !flipX) {
    Copy(t, pic.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, tint, out, false);
    return;
  }
  // Copies bigger than a few screens are not worth their memory.
  constexpr size_t kMaxVariantPixels = size_t{4096} * 2160;
  const size_t pixels = static_cast<size_t>(out.w) * static_cast<size_t>(out.h);
  if (pixels <= kMaxVariantPixels) {
    // An opaque picture seen through (a fade, a dark veil) is baked without
    // its alpha: a copy with no alpha channel blends with one alpha for the
    // whole picture, SDL's cheapest translucent blit, and a fade reuses the
    // copy whatever its alpha. Everything else bakes the whole tint.
    const bool seeThrough = pic.opaque && tint.a < 255;
    soft::Tint baked = tint;
    if (seeThrough) baked.a = 255;
    const soft::VariantCache::Key key{slot.key, out.w, out.h, baked.Packed(), flipX, seeThrough};
    bool firstTime = false;
    soft::VariantCache::Entry* v = variants_.Find(key, firstTime);
    if (!v && !firstTime) {
      SdlTexturePtr copy;
      void* texels = nullptr;
      int pitch = 0;
      Uint32 format = 0;
      const bool opaqueCopy = pic.opaque && !seeThrough;
      if (SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) == 0 &&
          SDL_LockTexture(t, nullptr, &texels, &pitch) == 0) {
        SdlSurfacePtr view(
            SDL_CreateRGBSurfaceWithFormatFrom(texels, pic.visible.w, pic.visible.h, 32, pitch, format));
        SdlSurfacePtr s = view ? soft::MakeVariant(view.get(), out.w, out.h, baked, flipX, seeThrough) : nullptr;
        SDL_UnlockTexture(t);
        if (s) copy = TextureInLayout(s.get(), opaqueCopy ? opaqueFormat_ : s->format->format, SDL_TEXTUREACCESS_STATIC);
      }
      // Drawing goes on through the direct path when the copy cannot be made.
      if (!copy)
        Log::Warning("Cannot make a " + std::to_string(out.w) + "x" + std::to_string(out.h) +
                     " copy of a picture: " + SDL_GetError());
      v = &variants_.Store(key, std::move(copy), opaqueCopy, pixels * 4);
    }
    if (v && v->texture) {
      if (seeThrough)
        Copy(v->texture.get(), SDL_BLENDMODE_BLEND, soft::Tint{255, 255, 255, tint.a}, out, false);
      else
        Copy(v->texture.get(), v->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, soft::Tint{}, out, false);
      return;
    }
  }
  Copy(t, pic.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, tint, out, flipX);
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

namespace {
// A number (only ASCII digits, as a score or a counter shows): drawn from one
// cached picture per digit, so a number that changes every tick renders no
// new text and allocates nothing once its digits have been seen. A single
// digit is its own glyph.
bool IsNumber(std::string_view text) {
  if (text.size() < 2) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

void SdlRenderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (style.color.a <= 0) return;
  const int size = static_cast<int>(std::lround(style.size));
  if (IsNumber(text)) {
    DrawNumber(text, box, style, size);
    return;
  }
  const auto* e = text_.Get(text, size, style.bold, style.align);
  if (!e || !e->texture) return;
  DrawLine(*e, AlignedX(box, style.align, static_cast<float>(e->width)), box, style);
}

float SdlRenderer::AlignedX(const Rect& box, TextAlign align, float width) {
  if (align == TextAlign::Center) return box.x + (box.w - width) / 2;
  if (align == TextAlign::Right) return box.x + box.w - width;
  return box.x;
}

void SdlRenderer::DrawLine(const SdlTextCache::Entry& e, float x, const Rect& box, const TextStyle& style) {
  float y = box.y + (box.h - static_cast<float>(e.height)) / 2;
  // Whole pixels: the texture was rendered at its final size, so it stays sharp.
  SDL_Rect r{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e.width, e.height};
  SDL_Texture* t = e.texture.get();
  SDL_SetTextureColorMod(t, Channel(style.color.r), Channel(style.color.g), Channel(style.color.b));
  // SDL's software renderer rebuilds a texture's blit mapping (and allocates
  // for it) whenever its modulation switches on or off, as it does when a text
  // starts to fade from full opacity. Keeping the alpha modulation on (254 for
  // opaque, a difference of 0.4 %) lets fades cost nothing.
  Uint8 alpha = Channel(style.color.a);
  if (software_ && alpha == 255) alpha = 254;
  SDL_SetTextureAlphaMod(t, alpha);
  SDL_RenderCopy(renderer_, t, nullptr, &r);
}

// The digits side by side, each at its own advance (digits of a text face are
// of one width, so the number stands as the whole line would).
void SdlRenderer::DrawNumber(std::string_view digits, const Rect& box, const TextStyle& style, int size) {
  int width = 0;
  for (char c : digits) {
    const auto* e = text_.Get(std::string_view(&c, 1), size, style.bold, TextAlign::Left);
    if (!e || !e->texture) return;
    width += e->width;
  }
  float x = AlignedX(box, style.align, static_cast<float>(width));
  for (char c : digits) {
    // Looked up again: a lookup may drop the oldest entries of a full cache.
    const auto* e = text_.Get(std::string_view(&c, 1), size, style.bold, TextAlign::Left);
    if (!e || !e->texture) return;
    DrawLine(*e, std::round(x), box, style);
    x += static_cast<float>(e->width);
  }
}

Vec2 SdlRenderer::MeasureText(std::string_view text, float size, bool bold) {
  const int pixels = static_cast<int>(std::lround(size));
  if (IsNumber(text)) {
    Vec2 total{0, 0};
    for (char c : text) {
      const auto* e = text_.Get(std::string_view(&c, 1), pixels, bold, TextAlign::Left);
      if (!e) return {0, size};
      total.x += static_cast<float>(e->width);
      total.y = std::max(total.y, static_cast<float>(e->height));
    }
    return total;
  }
  const auto* e = text_.Get(text, pixels, bold, TextAlign::Left);
  if (!e) return {0, text.empty() ? 0 : size};
  return {static_cast<float>(e->width), static_cast<float>(e->height)};
}

}  // namespace hopsa
