#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Renderer.h"

namespace hopsa {

// One frame's drawing, as the calls a renderer gets, kept so that the next
// frame can tell whether anything changed (a frame that draws exactly what
// the last one drew is not drawn or presented again) and so that a renderer
// can look at the whole frame before drawing it (IRenderer::DrawFrame).
// Recording and comparing reuse the lists' storage: no allocation once the
// longest frame and text have been seen.
struct DrawCommand {
  enum class Kind : uint8_t { Clear, Sprite, Fill, Outline, Text };
  Kind kind = Kind::Clear;
  bool flipX = false;
  // Sprites only: the sprite's layer (SpriteRenderer::layer, 0 = none) and
  // which object draws it (its creation index: the same object from frame to
  // frame, so a renderer can keep what it made for it).
  int layer = 0;
  uint64_t owner = 0;
  const Sprite* sprite = nullptr;
  Rect rect{};
  float rotation = 0;     // sprites; the thickness of an outline
  Color color{};          // the tint, the fill or the text's colour
  TextStyle style{};      // text
  uint32_t textBegin = 0, textSize = 0;  // text: its bytes in DrawList::text

  bool operator==(const DrawCommand& o) const;
};

class DrawList {
 public:
  std::vector<DrawCommand> commands;
  std::string text;  // every text of the frame, back to back
  Vec2 screen{0, 0};

  void Reset(Vec2 screenSize);
  std::string_view TextOf(const DrawCommand& c) const { return std::string_view(text).substr(c.textBegin, c.textSize); }
  bool operator==(const DrawList& o) const;

  // Draws command `c` with `r` (its own text in this list).
  void Play(const DrawCommand& c, IRenderer& r) const;
  void PlayAll(IRenderer& r) const;
};

// An IRenderer that records into a DrawList; sizes and measurements come
// from the renderer that will draw the frame.
class DrawRecorder : public IRenderer {
 public:
  DrawRecorder(IRenderer& target, DrawList& list) : target_(target), list_(list) {}
  // The layer and owner of the sprites recorded next (Graphics sets them per sprite).
  void SetLayer(int layer, uint64_t owner = 0) {
    layer_ = layer;
    owner_ = owner;
  }

  Vec2 ScreenSize() const override { return target_.ScreenSize(); }
  void Clear(Color c) override;
  void DrawSprite(const Sprite& sprite, const Rect& dst, float rotationDegrees, Color tint, bool flipX) override;
  void FillRect(const Rect& dst, Color c) override;
  void OutlineRect(const Rect& dst, Color c, float thickness) override;
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
  Vec2 MeasureText(std::string_view text, float size, bool bold) override {
    return target_.MeasureText(text, size, bold);
  }

 private:
  IRenderer& target_;
  DrawList& list_;
  int layer_ = 0;
  uint64_t owner_ = 0;
};

}  // namespace hopsa
