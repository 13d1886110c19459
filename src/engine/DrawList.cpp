/*
 * Turns renderer calls into stored commands, compares stored frames and replays them. DrawRecorder
 * appends one command per call to the list it was given, and PlayAll, the default way to draw a
 * frame, hands them to a renderer in the same order. Text bytes sit in one string shared by the
 * list, so a text command means something only together with its own list. Sprite commands hold a
 * pointer, so the sprite must outlive every list that is still compared or played.
 */
#include "engine/DrawList.h"

namespace hopsa {

namespace {
// Starts at 1, which leaves 0 free to mean "no renderer yet".
uint64_t gNextRendererSerial = 1;

bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.size == b.size && a.color == b.color && a.align == b.align && a.bold == b.bold;
}
bool SameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

IRenderer::IRenderer() : serial_(gNextRendererSerial++) {}

void IRenderer::DrawFrame(const DrawList& frame) { frame.PlayAll(*this); }

// Compares only the fields the kind uses. `owner` is left out, so the same picture drawn by
// another object counts as unchanged, and the bytes of a text are left to DrawList, which can
// reach them.
bool DrawCommand::operator==(const DrawCommand& o) const {
  if (kind != o.kind || !(color == o.color) || !SameRect(rect, o.rect)) return false;
  switch (kind) {
    case Kind::Clear:
    case Kind::Fill: return true;
    case Kind::Outline: return rotation == o.rotation;
    case Kind::Sprite:
      // A sprite is its picture: the same record, or another one of the same file.
      return rotation == o.rotation && flipX == o.flipX && layer == o.layer &&
             (sprite == o.sprite ||
              (sprite && o.sprite && sprite->id == o.sprite->id && sprite->file == o.sprite->file));
    case Kind::Text: return textSize == o.textSize && SameStyle(style, o.style);
  }
  return false;
}

void DrawList::Reset(Vec2 screenSize) {
  commands.clear();
  text.clear();
  screen = screenSize;
}

bool DrawList::operator==(const DrawList& o) const {
  if (screen.x != o.screen.x || screen.y != o.screen.y || commands.size() != o.commands.size()) return false;
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& a = commands[i];
    if (!(a == o.commands[i])) return false;
    // The commands already matched, so both texts have the same length here; only their bytes can
    // still differ.
    if (a.kind == DrawCommand::Kind::Text && TextOf(a) != o.TextOf(o.commands[i])) return false;
  }
  return true;
}

void DrawList::Play(const DrawCommand& c, IRenderer& r) const {
  switch (c.kind) {
    case DrawCommand::Kind::Clear: r.Clear(c.color); break;
    case DrawCommand::Kind::Sprite: r.DrawSprite(*c.sprite, c.rect, c.rotation, c.color, c.flipX); break;
    case DrawCommand::Kind::Fill: r.FillRect(c.rect, c.color); break;
    case DrawCommand::Kind::Outline: r.OutlineRect(c.rect, c.color, c.rotation); break;
    case DrawCommand::Kind::Text: r.DrawText(TextOf(c), c.rect, c.style); break;
  }
}

void DrawList::PlayAll(IRenderer& r) const {
  for (const DrawCommand& c : commands) Play(c, r);
}

void DrawRecorder::Clear(Color c) {
  DrawCommand& d = list_.commands.emplace_back();
  d.kind = DrawCommand::Kind::Clear;
  d.color = c;
}

void DrawRecorder::DrawSprite(const Sprite& sprite, const Rect& dst, float rotationDegrees, Color tint, bool flipX) {
  DrawCommand& d = list_.commands.emplace_back();
  d.kind = DrawCommand::Kind::Sprite;
  d.sprite = &sprite;
  d.rect = dst;
  d.rotation = rotationDegrees;
  d.color = tint;
  d.flipX = flipX;
  d.layer = layer_;
  // Layer and owner stay as last set by SetLayer, for every sprite until the next call.
  d.owner = owner_;
}

void DrawRecorder::FillRect(const Rect& dst, Color c) {
  DrawCommand& d = list_.commands.emplace_back();
  d.kind = DrawCommand::Kind::Fill;
  d.rect = dst;
  d.color = c;
}

void DrawRecorder::OutlineRect(const Rect& dst, Color c, float thickness) {
  DrawCommand& d = list_.commands.emplace_back();
  d.kind = DrawCommand::Kind::Outline;
  d.rect = dst;
  d.color = c;
  d.rotation = thickness;
}

void DrawRecorder::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  DrawCommand& d = list_.commands.emplace_back();
  d.kind = DrawCommand::Kind::Text;
  d.rect = box;
  d.style = style;
  d.color = style.color;
  // The offset must be taken before the append. With "Go" already stored, "Menu" gets textBegin 2
  // and textSize 4.
  d.textBegin = static_cast<uint32_t>(list_.text.size());
  d.textSize = static_cast<uint32_t>(text.size());
  list_.text.append(text);
}

}  // namespace hopsa
