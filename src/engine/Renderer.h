#pragma once
#include <cstdint>
#include <string_view>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace hopsa {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float size = 32;  // pixel height on screen
  Color color = Color::Black();
  TextAlign align = TextAlign::Center;
  bool bold = false;
};

class DrawList;

// Drawing primitives a backend provides, in screen pixels (origin top-left).
class IRenderer {
 public:
  IRenderer();
  virtual ~IRenderer() = default;
  virtual Vec2 ScreenSize() const = 0;
  virtual void Clear(Color c) = 0;
  virtual void DrawSprite(const Sprite& sprite, const Rect& dst, float rotationDegrees, Color tint, bool flipX) = 0;
  virtual void FillRect(const Rect& dst, Color c) = 0;
  virtual void OutlineRect(const Rect& dst, Color c, float thickness) = 0;
  // Text inside `box`, vertically centred, aligned horizontally as asked.
  virtual void DrawText(std::string_view text, const Rect& box, const TextStyle& style) = 0;
  virtual Vec2 MeasureText(std::string_view text, float size, bool bold) = 0;

  // Draws a whole recorded frame (Graphics::Draw). The default plays its
  // calls in order; a renderer that composes some layers itself (the
  // browser's page) looks at the whole frame first.
  virtual void DrawFrame(const DrawList& frame);
  // True when the same calls as last frame's would now show something else
  // (a picture finished loading, the target lost its picture): the next
  // frame is drawn then even though nothing in it changed.
  virtual bool Stale() { return false; }
  // Tells renderers apart (an address may be reused by the next one).
  uint64_t serial() const { return serial_; }

 private:
  uint64_t serial_;
};

}  // namespace hopsa
