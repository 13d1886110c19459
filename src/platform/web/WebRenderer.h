#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Renderer.h"

namespace hopsa {

// The engine's drawing primitives on the page's Canvas 2D context. The
// canvas holds device pixels (its element's size times devicePixelRatio),
// so the screen size the engine lays out against is in device pixels and
// pictures and text stay sharp on high-density screens. Pictures are
// decoded by the browser, loaded on first draw and kept by sprite id; a
// picture still loading is left out of the frame. Text is the browser's own
// (no font file is sent).
//
// The backdrop: the sprites of layers (SpriteRenderer::layer) at the bottom of
// a frame, upright and untinted but for their alpha, are not drawn into the
// canvas but shown by picture elements of the page under it (the canvas is
// transparent there), which the browser's compositor moves and blends off
// the main thread: a level's moving backgrounds and its Nightmare overlay
// cost no canvas raster per frame.

class WebRenderer : public IRenderer {
 public:
  // Brings the canvas to its element's size; true when the size changed.
  bool Resize();

  Vec2 ScreenSize() const override { return size_; }
  void Clear(Color c) override;
  void DrawSprite(const Sprite& sprite, const Rect& dst, float rotationDegrees, Color tint, bool flipX) override;
  void FillRect(const Rect& dst, Color c) override;
  void OutlineRect(const Rect& dst, Color c, float thickness) override;
  void DrawText(std::string_view text, const Rect& box, const TextStyle& style) override;
  Vec2 MeasureText(std::string_view text, float size, bool bold) override;
  void DrawFrame(const DrawList& frame) override;
  bool Stale() override;

 private:
  const char* CString(std::string_view text);
  void Know(const Sprite& sprite);
  void Put(std::initializer_list<float> values);
  void PutInt(int32_t v);

  std::vector<float> frame_;  // the canvas's commands of the frame being drawn (hopsa_gfx_frame)


  int loadedSerial_ = -1;  // pictures loaded when the last frame was drawn
  // The backdrop's elements: the object each shows (DrawCommand::owner), what
  // it was last told and its place in the stack; and how the canvas was cleared.
  struct Slot {
    uint64_t owner = 0;
    DrawCommand last{};
    int picture = 0;  // the sprite id it shows
    int z = 0;
    bool used = false, told = false, shown = false;
  };
  std::vector<Slot> slots_;
  std::vector<std::pair<const DrawCommand*, size_t>> order_;  // this frame's, in the frame's order
  bool lastTransparent_ = false;
  Color lastClear_{};
  bool haveLast_ = false;

  Vec2 size_{0, 0};
  std::vector<char> known_;    // by sprite id: the JS side has its picture
  std::vector<char> text_;     // NUL-terminated copy of the text being drawn
};

}  // namespace hopsa
