#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Renderer.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SoftwarePictures.h"

namespace hopsa {

// The engine's drawing primitives on an SDL_Renderer: the desktop window's
// renderer or a software renderer on a surface (headless screenshots) — the
// same code draws both. Sprite textures are loaded on first use and kept by
// sprite id; text goes through an SdlTextCache. Drawing a frame whose sprites
// and texts were seen before allocates nothing.
//
// Rotation is the engine's: degrees counter-clockwise (y up), turned into
// SDL's clockwise screen angle here.
//
// On SDL's software renderer (no GPU, and every headless picture) sprites
// take a path of their own, see SoftwarePictures.h: pictures are kept in the
// renderer's channel layout and trimmed to their visible area, opaque ones
// are copied without blending, and a sprite drawn steadily at another size
// or with a tint is drawn from a baked copy. Rectangles are rounded to whole
// pixels there, edge by edge, so strips laid side by side leave no seams.
class SdlRenderer : public IRenderer {
 public:
  // `renderer` is not owned and must outlive this object. `targetFormat` is
  // the pixel format a software renderer draws into; 0 means the window's
  // (or ARGB8888 when the renderer has no window).
  explicit SdlRenderer(SDL_Renderer* renderer, Uint32 targetFormat = 0);
  ~SdlRenderer() override;

  Vec2 ScreenSize() const override;
  void Clear(Color c) override;
  void DrawSprite(const Sprite& sprite, const Rect& dst, float rotationDegrees, Color tint, bool flipX) override;
  void FillRect(const Rect& dst, Color c) override;
  void OutlineRect(const Rect& dst, Color c, float thickness) override;
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
  Vec2 MeasureText(std::string_view text, float size, bool bold) override;

  SDL_Renderer* sdl() const { return renderer_; }
  SdlTextCache& textCache() { return text_; }
  bool software() const { return software_; }
  const soft::VariantCache& variants() const { return variants_; }
  soft::VariantCache& variants() { return variants_; }

  static Uint8 Channel(float v);

 private:
  struct Slot {
    SdlTexturePtr texture;
    bool tried = false;   // a failed load is not retried every frame
    bool loaded = false;  // read (a fully transparent picture has no texture)
    uint32_t key = 0;     // names the picture in the variant cache
    // Software renderer only: the picture's size in the file, where its
    // visible area lies in it and whether that is opaque. The pixels live in
    // the (streaming) texture, which holds the visible area only.
    soft::Picture picture;
  };
  Slot& SlotFor(const Sprite& sprite);
  void Load(const Sprite& sprite, Slot& slot);
  void DrawSoftware(Slot& slot, const Rect& dst, float rotationDegrees, Color tint, bool flipX);
  void Copy(SDL_Texture* t, SDL_BlendMode mode, soft::Tint tint, const SDL_Rect& out, bool flipX);
  // A texture of `pixels` converted to `format` (when it differs).
  SdlTexturePtr TextureInLayout(SDL_Surface* pixels, Uint32 format, SDL_TextureAccess access);

  SDL_Renderer* renderer_;                         // not owned
  bool software_ = false;
  // Software renderer: the format opaque pictures are kept in. The target's
  // own when it is XRGB8888 (a window), so they are copied row by row.
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
  std::vector<Slot> byId_;                         // sprites from Resources (id >= 1)
  std::unordered_map<std::string, Slot> byFile_;   // sprites made elsewhere (id 0)
  uint32_t nextFileKey_ = 0x80000000u;
  soft::VariantCache variants_;
  SdlTextCache text_;
  static float AlignedX(const Rect& box, TextAlign align, float width);
  void DrawLine(const SdlTextCache::Entry& e, float x, const Rect& box, const TextStyle& style);
  void DrawNumber(std::string_view digits, const Rect& box, const TextStyle& style, int size);
};

}  // namespace hopsa
