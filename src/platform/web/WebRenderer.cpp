#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/DrawList.h"
#include "platform/web/WebJs.h"

namespace hopsa {

bool WebRenderer::Resize() {
  float w = 0, h = 0;
  hopsa_web_resize(&w, &h);
  const bool changed = w != size_.x || h != size_.y;
  size_ = {w, h};
  return changed;
}

namespace {
// The frame's canvas drawing as one list of numbers for hopsa_gfx_frame
// (hopsa_web.js reads it): each command its kind, then its fields.
enum Op { kOpClear = 0, kOpSprite, kOpFill, kOpText };
}  // namespace

void WebRenderer::Put(std::initializer_list<float> values) {
  for (float v : values) frame_.push_back(v);
}

void WebRenderer::PutInt(int32_t v) {
  float f;
  static_assert(sizeof f == sizeof v);
  std::memcpy(&f, &v, sizeof f);
  frame_.push_back(f);
}

void WebRenderer::Clear(Color c) { Put({kOpClear, 0, c.r, c.g, c.b}); }

void WebRenderer::Know(const Sprite& sprite) {
  const auto index = static_cast<size_t>(sprite.id);
  if (index >= known_.size()) known_.resize(index + 1, 0);
  if (!known_[index]) {
    hopsa_gfx_register(sprite.id, sprite.path.c_str());
    known_[index] = 1;
  }
}

void WebRenderer::DrawSprite(const Sprite& sprite, const Rect& dst, float rotationDegrees, Color tint, bool flipX) {
  if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0 || sprite.id <= 0) return;
  Know(sprite);
  // (A picture that exists but cannot be read still shows where it would be: the page marks it.)
  Put({kOpSprite, static_cast<float>(sprite.id), dst.x, dst.y, dst.w, dst.h, rotationDegrees, tint.r, tint.g, tint.b,
       tint.a, flipX ? 1.f : 0.f});
}

bool WebRenderer::Stale() { return hopsa_gfx_loaded_serial() != loadedSerial_; }

namespace {
// A sprite the page can show as a picture element: in a layer and upright
// (its alpha becomes the element's opacity, its colour a tinted copy).
bool InBackdrop(const DrawCommand& c) {
  return c.kind == DrawCommand::Kind::Sprite && c.layer != 0 && c.rotation == 0 && c.sprite && c.sprite->id > 0;
}
}  // namespace

void WebRenderer::DrawFrame(const DrawList& frame) {
  const int serial = hopsa_gfx_loaded_serial();
  const bool pictureLoaded = serial != loadedSerial_;
  loadedSerial_ = serial;
  const auto& commands = frame.commands;
  size_t i = 0;
  Color clear = Color::Black();
  if (i < commands.size() && commands[i].kind == DrawCommand::Kind::Clear) clear = commands[i++].color;
  const size_t start = i;
  size_t end = i;
  // A picture that cannot be read is drawn by the canvas, which marks its place.
  while (end < commands.size() && InBackdrop(commands[end]) && (Know(*commands[end].sprite), true) &&
         !hopsa_gfx_failed(commands[end].sprite->id))
    ++end;
  const bool transparent = end > start;

  // Each object's sprite keeps its element from frame to frame (a note that
  // goes leaves the others' elements as they are), and each element is told
  // only what changed (a still overlay costs nothing). The elements stack in
  // the frame's order by their z, raised only where the order asks for it.
  if (pictureLoaded)
    for (auto& s : slots_) s.told = false;
  for (auto& s : slots_) s.used = false;
  order_.clear();
  for (; i < end; ++i) {
    const DrawCommand& c = commands[i];
    if (c.rect.w <= 0 || c.rect.h <= 0 || c.color.a <= 0) continue;
    size_t k = 0;
    while (k < slots_.size() && (slots_[k].used || slots_[k].owner != c.owner)) ++k;
    if (k < slots_.size()) slots_[k].used = true;
    order_.push_back({&c, k < slots_.size() ? k : SIZE_MAX});
  }
  // A new object takes a free element that showed the same picture if one
  // did (a new note like one gone: its picture is not changed).
  for (auto& [c, k] : order_) {
    if (k != SIZE_MAX) continue;
    for (k = 0; k < slots_.size(); ++k)
      if (!slots_[k].used && slots_[k].picture == c->sprite->id) break;
    if (k == slots_.size()) k = 0;
    while (k < slots_.size() && slots_[k].used) ++k;
    if (k == slots_.size()) slots_.emplace_back();
    slots_[k] = Slot{c->owner, {}, slots_[k].picture, slots_[k].z, true, false, slots_[k].shown};
  }
  int z = 0;
  for (auto& [c, k] : order_) {
    Slot& s = slots_[k];
    bool tell = !s.told || !(s.last == *c);
    if (s.z <= z) {
      s.z = z + 1;
      tell = true;
    }
    z = s.z;
    if (tell)
      hopsa_gfx_backdrop(static_cast<int>(k), s.z, c->sprite->id, c->rect.x, c->rect.y, c->rect.w, c->rect.h,
                         c->color.a, c->flipX ? 1 : 0, c->color.r, c->color.g, c->color.b);
    s.last = *c;
    s.picture = c->sprite->id;
    s.told = s.shown = true;
  }
  for (size_t k = 0; k < slots_.size(); ++k)
    if (!slots_[k].used && slots_[k].shown) {
      hopsa_gfx_backdrop_hide(static_cast<int>(k));
      slots_[k].shown = false;
    }
  if (transparent != lastTransparent_ || !(clear == lastClear_) || !haveLast_)
    hopsa_gfx_backdrop_end(static_cast<int>(slots_.size()), transparent ? 1 : 0, clear.r, clear.g, clear.b);

  // The canvas's part of the frame, handed over whole: the page draws only
  // what changed since the frame before.
  frame_.clear();
  Put({kOpClear, transparent ? 1.f : 0.f, clear.r, clear.g, clear.b});
  for (size_t k = end; k < commands.size(); ++k) frame.Play(commands[k], *this);
  hopsa_gfx_frame(frame_.data(), static_cast<int>(frame_.size()));
  lastTransparent_ = transparent;
  lastClear_ = clear;
  haveLast_ = true;
}

void WebRenderer::FillRect(const Rect& dst, Color c) {
  if (dst.w <= 0 || dst.h <= 0 || c.a <= 0) return;
  Put({kOpFill, dst.x, dst.y, dst.w, dst.h, c.r, c.g, c.b, c.a});
}

void WebRenderer::OutlineRect(const Rect& dst, Color c, float thickness) {
  if (dst.w <= 0 || dst.h <= 0 || thickness <= 0 || c.a <= 0) return;
  // Capped at half of each side: a 10 by 4 box with thickness 3 gets 2, so the side bars have no
  // height and FillRect skips them.
  const float t = std::min({thickness, dst.w / 2, dst.h / 2});
  FillRect({dst.x, dst.y, dst.w, t}, c);
  FillRect({dst.x, dst.y + dst.h - t, dst.w, t}, c);
  // The side bars stop short of the corners, which would otherwise be painted twice and show in a
  // translucent colour.
  FillRect({dst.x, dst.y + t, t, dst.h - 2 * t}, c);
  FillRect({dst.x + dst.w - t, dst.y + t, t, dst.h - 2 * t}, c);
}

const char* WebRenderer::CString(std::string_view text) {
  // A view need not end in NUL, hence the copy. The pointer holds until the next call.
  text_.assign(text.begin(), text.end());
  text_.push_back('\0');
  return text_.data();
}

void WebRenderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (style.color.a <= 0 || text.empty()) return;
  const int align = style.align == TextAlign::Center ? 1 : style.align == TextAlign::Right ? 2 : 0;
  // The text's bytes stay where the frame holds them until it is drawn.
  Put({kOpText});
  PutInt(static_cast<int32_t>(reinterpret_cast<uintptr_t>(text.data())));
  PutInt(static_cast<int32_t>(text.size()));
  Put({box.x, box.y, box.w, box.h, style.size, style.color.r, style.color.g, style.color.b, style.color.a,
       static_cast<float>(align), style.bold ? 1.f : 0.f});
}

Vec2 WebRenderer::MeasureText(std::string_view text, float size, bool bold) {
  if (text.empty()) return {0, 0};
  float w = 0, h = 0;
  hopsa_gfx_measure(CString(text), size, bold ? 1 : 0, &w, &h);
  return {w, h};
}

}  // namespace hopsa
