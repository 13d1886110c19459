#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Renderer.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlTextCache.h"

namespace hopsa {

// The engine's drawing primitives on an SDL_Renderer: the desktop window's
// renderer or a software renderer on a surface (headless screenshots) — the
// same code draws both. Sprite textures are loaded on first use and kept by
// sprite id; text goes through an SdlTextCache. Drawing a frame whose sprites
// and texts were seen before allocates nothing.
//
// Rotation is the engine's: degrees counter-clockwise (y up), turned into
// SDL's clockwise screen angle here.
class SdlRenderer : public IRenderer {
 public:
  // `renderer` is not owned and must outlive this object.
  explicit SdlRenderer(SDL_Renderer* renderer);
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
  size_t textureCount() const;

  static Uint8 Channel(float v);

 private:
  SDL_Texture* Texture(const Sprite& sprite);
  SdlTexturePtr Load(const Sprite& sprite);

  struct Slot {
    SdlTexturePtr texture;
    bool tried = false;  // a failed load is not retried every frame
  };
  SDL_Renderer* renderer_;                         // not owned
  std::vector<Slot> byId_;                         // sprites from Resources (id >= 1)
  std::unordered_map<std::string, Slot> byFile_;   // sprites made elsewhere (id 0)
  SdlTextCache text_;
};

}  // namespace hopsa
