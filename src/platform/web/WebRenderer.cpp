#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cmath>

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

void WebRenderer::Clear(Color c) { hopsa_gfx_clear(c.r, c.g, c.b, c.a); }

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
  int drawn = hopsa_gfx_sprite(sprite.id, dst.x, dst.y, dst.w, dst.h, rotationDegrees, tint.r, tint.g, tint.b,
                               tint.a, flipX ? 1 : 0);
  // A picture that exists but cannot be read still shows where it would be.
  if (drawn == 2) FillRect(dst, Color{1, 0, 1, tint.a});
}

bool WebRenderer::Stale() { return hopsa_gfx_loaded_serial() != loadedSerial_; }

namespace {
// A sprite the page can show as a picture element: in a layer and upright
// (its alpha becomes the element's opacity, its colour a tinted copy).
bool InBackdrop(const DrawCommand& c) {
  return c.kind == DrawCommand::Kind::Sprite && c.layer != 0 && c.rotation == 0 && c.sprite && c.sprite->id > 0;
}
}  // namespace

Rect WebRenderer::Bounds(const DrawList& frame, const DrawCommand& c) {
  switch (c.kind) {
    case DrawCommand::Kind::Sprite:
      if (c.rotation != 0) {
        // Turned about its centre: within the circle through its corners.
        const float r = std::sqrt(c.rect.w * c.rect.w + c.rect.h * c.rect.h) / 2;
        return {c.rect.x + c.rect.w / 2 - r, c.rect.y + c.rect.h / 2 - r, 2 * r, 2 * r};
      }
      return c.rect;
    case DrawCommand::Kind::Text: {
      if (c.textSize == 0 || c.style.color.a <= 0) return {};
      float out[4];
      const int align = c.style.align == TextAlign::Center ? 1 : c.style.align == TextAlign::Right ? 2 : 0;
      hopsa_gfx_text_bounds(CString(frame.TextOf(c)), c.style.size, c.style.bold ? 1 : 0, align, c.style.color.r,
                            c.style.color.g, c.style.color.b, c.rect.x, c.rect.y, c.rect.w, c.rect.h, out);
      return {out[0], out[1], out[2], out[3]};
    }
    case DrawCommand::Kind::Clear: return {0, 0, size_.x, size_.y};
    default: return c.rect;
  }
}

void WebRenderer::AddDirty(const Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  // Whole pixels, one more on each side for smoothed edges.
  const float x0 = std::max(0.0f, std::floor(r.x) - 1), y0 = std::max(0.0f, std::floor(r.y) - 1);
  const float x1 = std::min(size_.x, std::ceil(r.x + r.w) + 1), y1 = std::min(size_.y, std::ceil(r.y + r.h) + 1);
  if (x1 <= x0 || y1 <= y0) return;
  dirty_.insert(dirty_.end(), {x0, y0, x1 - x0, y1 - y0});
  dirtyArea_ += (x1 - x0) * (y1 - y0);
}

bool WebRenderer::FindChanges(const DrawList& frame, size_t from) {
  dirty_.clear();
  dirtyArea_ = 0;
  const auto& now = frame.commands;
  const auto& before = last_.commands;
  auto same = [&](size_t i, size_t j) {
    return before[i] == now[j] &&
           (now[j].kind != DrawCommand::Kind::Text || last_.TextOf(before[i]) == frame.TextOf(now[j]));
  };
  // In order, with a short look-ahead so that a call that came or went
  // (a note) does not make every call after it look changed.
  constexpr size_t kLookAhead = 8;
  size_t i = lastFrom_, j = from;
  while (i < before.size() || j < now.size()) {
    if (i < before.size() && j < now.size() && same(i, j)) {
      ++i, ++j;
      continue;
    }
    size_t came = 0, went = 0;
    for (size_t k = 1; k < kLookAhead && !came && i < before.size() && j + k < now.size(); ++k)
      if (same(i, j + k)) came = k;
    for (size_t k = 1; k < kLookAhead && !went && j < now.size() && i + k < before.size(); ++k)
      if (same(i + k, j)) went = k;
    if (came && (!went || came <= went)) {
      for (; came > 0; --came) AddDirty(bounds_[j++ - from]);
    } else if (went) {
      for (; went > 0; --went) AddDirty(lastBounds_[i++ - lastFrom_]);
    } else {
      if (i < before.size()) AddDirty(lastBounds_[i++ - lastFrom_]);
      if (j < now.size()) AddDirty(bounds_[j++ - from]);
    }
    // Redrawing most of the canvas clipped costs more than drawing it whole.
    if (dirty_.size() > 4 * 32 || dirtyArea_ > 0.5f * size_.x * size_.y) return false;
  }
  return true;
}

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

  // Each element is told only what changed (a still overlay costs nothing).
  if (pictureLoaded) backdrop_.clear();
  size_t shown = 0;
  for (; i < end; ++i) {
    const DrawCommand& c = commands[i];
    if (c.rect.w <= 0 || c.rect.h <= 0 || c.color.a <= 0) continue;
    if (shown < backdrop_.size() && backdrop_[shown] == c) {
      ++shown;
      continue;
    }
    hopsa_gfx_backdrop(static_cast<int>(shown), c.sprite->id, c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.color.a,
                       c.flipX ? 1 : 0, c.color.r, c.color.g, c.color.b);
    if (shown < backdrop_.size())
      backdrop_[shown] = c;
    else
      backdrop_.push_back(c);
    ++shown;
  }
  if (shown != backdrop_.size() || transparent != lastTransparent_ || !(clear == lastClear_) || !haveLast_) {
    backdrop_.resize(shown);
    hopsa_gfx_backdrop_end(static_cast<int>(shown), transparent ? 1 : 0, clear.r, clear.g, clear.b);
  }

  bounds_.clear();
  for (size_t k = end; k < commands.size(); ++k) bounds_.push_back(Bounds(frame, commands[k]));
  const bool whole = !haveLast_ || pictureLoaded || transparent != lastTransparent_ || !(clear == lastClear_) ||
                     last_.screen.x != frame.screen.x || last_.screen.y != frame.screen.y ||
                     !FindChanges(frame, end);
  if (whole) {
    if (transparent)
      hopsa_gfx_clear_transparent();
    else
      Clear(clear);
    for (size_t k = end; k < commands.size(); ++k) frame.Play(commands[k], *this);
  } else if (!dirty_.empty()) {
    const int count = static_cast<int>(dirty_.size() / 4);
    hopsa_gfx_clip(dirty_.data(), count, transparent ? 1 : 0, clear.r, clear.g, clear.b);
    for (size_t k = end; k < commands.size(); ++k) {
      const Rect& b = bounds_[k - end];
      for (int d = 0; d < count; ++d) {
        const float* r = &dirty_[static_cast<size_t>(d) * 4];
        if (b.x < r[0] + r[2] && r[0] < b.x + b.w && b.y < r[1] + r[3] && r[1] < b.y + b.h) {
          frame.Play(commands[k], *this);
          break;
        }
      }
    }
    hopsa_gfx_unclip();
  }
  last_ = frame;
  std::swap(lastBounds_, bounds_);
  lastFrom_ = end;
  lastTransparent_ = transparent;
  lastClear_ = clear;
  haveLast_ = true;
}

void WebRenderer::FillRect(const Rect& dst, Color c) {
  if (dst.w <= 0 || dst.h <= 0 || c.a <= 0) return;
  hopsa_gfx_fill(dst.x, dst.y, dst.w, dst.h, c.r, c.g, c.b, c.a);
}

void WebRenderer::OutlineRect(const Rect& dst, Color c, float thickness) {
  if (dst.w <= 0 || dst.h <= 0 || thickness <= 0 || c.a <= 0) return;
  const float t = std::min({thickness, dst.w / 2, dst.h / 2});
  FillRect({dst.x, dst.y, dst.w, t}, c);
  FillRect({dst.x, dst.y + dst.h - t, dst.w, t}, c);
  FillRect({dst.x, dst.y + t, t, dst.h - 2 * t}, c);
  FillRect({dst.x + dst.w - t, dst.y + t, t, dst.h - 2 * t}, c);
}

const char* WebRenderer::CString(std::string_view text) {
  text_.assign(text.begin(), text.end());
  text_.push_back('\0');
  return text_.data();
}

void WebRenderer::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
  if (style.color.a <= 0 || text.empty()) return;
  const int align = style.align == TextAlign::Center ? 1 : style.align == TextAlign::Right ? 2 : 0;
  hopsa_gfx_text(CString(text), box.x, box.y, box.w, box.h, style.size, style.color.r, style.color.g, style.color.b,
                 style.color.a, align, style.bold ? 1 : 0);
}

Vec2 WebRenderer::MeasureText(std::string_view text, float size, bool bold) {
  if (text.empty()) return {0, 0};
  float w = 0, h = 0;
  hopsa_gfx_measure(CString(text), size, bold ? 1 : 0, &w, &h);
  return {w, h};
}

}  // namespace hopsa
