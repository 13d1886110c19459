/*
 * Prepare converts and trims a loaded picture, MakeVariant bakes a size, tint and mirroring into a
 * copy, and VariantCache decides when such a copy is worth making. The cache makes no copies
 * itself: its caller asks Find, bakes when told the request is a repeat, and hands the result to
 * Store. The pixel loops read rows as 32-bit words, so they rely on surfaces in kFormat.
 */
#include "platform/sdl/SoftwarePictures.h"

#include <algorithm>

namespace hopsa::soft {
namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

// ARGB8888 pixels are native 32-bit words: alpha in the top byte.
inline Uint32* Row(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
}
inline Uint32 Alpha(Uint32 p) { return p >> 24; }
// Multiplies two 0 to 255 values as fractions of 255, rounded to nearest: 200 and 128 give 100.
inline Uint32 Mul255(Uint32 x, Uint32 y) { return (x * y + 127) / 255; }

SdlSurfacePtr NewSurface(int w, int h) { return SdlSurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat)); }

// A copy of `area` of `src`, channels as they are (no blending).
SdlSurfacePtr Copy(SDL_Surface* src, const SDL_Rect& area) {
  SdlSurfacePtr out = NewSurface(area.w, area.h);
  if (!out) return nullptr;
  SDL_BlendMode old;
  SDL_GetSurfaceBlendMode(src, &old);
  // With blending on, translucent pixels would be mixed into the empty target instead of copied.
  // The old mode is put back because the source belongs to the caller.
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  SDL_Rect from = area;
  const bool ok = SDL_BlitSurface(src, &from, out.get(), nullptr) == 0;
  SDL_SetSurfaceBlendMode(src, old);
  return ok ? std::move(out) : nullptr;
}

}  // namespace

// Each row is scanned inwards from both ends, so the pixels between its outermost visible ones are
// not read.
SDL_Rect VisibleArea(SDL_Surface* argb) {
  int minX = argb->w, minY = argb->h, maxX = -1, maxY = -1;
  for (int y = 0; y < argb->h; ++y) {
    const Uint32* row = Row(argb, y);
    int first = -1, last = -1;
    for (int x = 0; x < argb->w; ++x)
      if (Alpha(row[x])) {
        first = x;
        break;
      }
    if (first < 0) continue;
    for (int x = argb->w - 1; x >= first; --x)
      if (Alpha(row[x])) {
        last = x;
        break;
      }
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = y;
  }
  if (maxX < 0) return {0, 0, 0, 0};
  // The bounds are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

bool IsOpaque(SDL_Surface* argb) {
  for (int y = 0; y < argb->h; ++y) {
    const Uint32* row = Row(argb, y);
    for (int x = 0; x < argb->w; ++x)
      if (Alpha(row[x]) != 255) return false;
  }
  return true;
}

Picture Prepare(SDL_Surface* loaded) {
  Picture p;
  SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(loaded, kFormat, 0));
  if (!argb) return p;
  p.fileW = argb->w;
  p.fileH = argb->h;
  p.visible = VisibleArea(argb.get());
  // The file size stays set here, which tells a fully transparent picture from a failed one.
  if (p.visible.w == 0) return p;
  if (p.visible.w == argb->w && p.visible.h == argb->h)
    p.pixels = std::move(argb);
  else
    p.pixels = Copy(argb.get(), p.visible);
  if (!p.pixels) {
    p.fileW = p.fileH = 0;
    return p;
  }
  p.opaque = IsOpaque(p.pixels.get());
  return p;
}

SdlSurfacePtr MakeVariant(SDL_Surface* src, int w, int h, Tint tint, bool flipX, bool noAlpha) {
  if (!src || w <= 0 || h <= 0) return nullptr;
  // Premultiplied colour scales without the dark fringe that transparent
  // (black) pixels would otherwise bleed into the edges.
  SdlSurfacePtr pre = Copy(src, {0, 0, src->w, src->h});
  if (!pre) return nullptr;
  for (int y = 0; y < pre->h; ++y) {
    Uint32* row = Row(pre.get(), y);
    for (int x = 0; x < pre->w; ++x) {
      const Uint32 p = row[x], a = Alpha(p);
      if (a == 255) continue;
      row[x] = a << 24 | Mul255((p >> 16) & 255, a) << 16 | Mul255((p >> 8) & 255, a) << 8 | Mul255(p & 255, a);
    }
  }
  SdlSurfacePtr out;
  if (w == pre->w && h == pre->h) {
    out = std::move(pre);
  } else {
    out = NewSurface(w, h);
    // The stretch needs both surfaces in the same 32-bit format, which Copy and NewSurface ensure.
    if (!out || SDL_SoftStretchLinear(pre.get(), nullptr, out.get(), nullptr) != 0) return nullptr;
  }
  // Back to straight alpha with the tint multiplied in: colour = premultiplied
  // colour × tint / alpha, alpha = alpha × tint alpha.
  for (int y = 0; y < out->h; ++y) {
    Uint32* row = Row(out.get(), y);
    for (int x = 0; x < out->w; ++x) {
      const Uint32 p = row[x], a = Alpha(p);
      const Uint32 na = Mul255(a, tint.a);
      // Also keeps the division by a below from dividing by zero.
      if (a == 0 || na == 0) {
        row[x] = 0;
        continue;
      }
      // Undoes the premultiplication and tints in one step: colour 100 at alpha 128 gives 199 with
      // tint 255 and 100 with tint 128. The cap stops a rounded result from spilling into the next
      // channel.
      auto channel = [&](Uint32 c, Uint32 t) { return std::min<Uint32>(255, (c * t + a / 2) / a); };
      row[x] = na << 24 | channel((p >> 16) & 255, tint.r) << 16 | channel((p >> 8) & 255, tint.g) << 8 |
               channel(p & 255, tint.b);
    }
    if (flipX) std::reverse(row, row + out->w);
  }
  if (noAlpha) return SdlSurfacePtr(SDL_ConvertSurfaceFormat(out.get(), SDL_PIXELFORMAT_RGB888, 0));
  return out;
}

size_t VariantCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.picture;
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.w);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.h);
  h = h * 0x9E3779B97F4A7C15ull ^ k.tint;
  h = h * 0x9E3779B97F4A7C15ull ^ (k.flipX ? 1u : 0u) ^ (k.noAlpha ? 2u : 0u);
  return static_cast<size_t>(h ^ (h >> 29));
}

// A new combination gives null with firstTime true, the next request gives null with firstTime
// false, and requests after Store find the entry. A combination is forgotten once 64 other new
// ones have followed it, and then counts as new again.
VariantCache::Entry* VariantCache::Find(const Key& key, bool& firstTime) {
  firstTime = false;
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUse = ++clock_;
    return &it->second;
  }
  for (Key& k : recent_)
    if (k == key) {
      // Freeing the slot means that a caller which does not Store now starts over as a first
      // request.
      k = Key{};  // asked for again: the caller bakes it now
      return nullptr;
    }
  firstTime = true;
  recent_[nextRecent_] = key;
  nextRecent_ = (nextRecent_ + 1) % kRecent;
  return nullptr;
}

VariantCache::Entry& VariantCache::Store(const Key& key, SdlTexturePtr texture, bool opaque, size_t bytes) {
  Entry& e = entries_[key];
  // Replacing an entry first takes its old size off the total; a fresh entry has 0.
  bytes_ -= e.bytes;
  e.texture = std::move(texture);
  e.opaque = opaque;
  e.bytes = e.texture ? bytes : 0;
  e.lastUse = ++clock_;
  bytes_ += e.bytes;
  // The new entry is exempt, so the returned reference stays valid even when this copy alone
  // exceeds the byte budget.
  EvictOver(&e);
  return e;
}

void VariantCache::SetLimits(size_t maxEntries, size_t maxBytes) {
  maxEntries_ = std::max<size_t>(maxEntries, 1);
  maxBytes_ = maxBytes;
  EvictOver(nullptr);
}

size_t VariantCache::baked() const {
  size_t n = 0;
  for (auto& [key, e] : entries_) n += e.texture ? 1 : 0;
  return n;
}

// Evicting an entry with a null texture also forgets that its copy could not be made. Pointers to
// evicted entries dangle, so results of Find should not be held across Store or SetLimits.
void VariantCache::EvictOver(const Entry* keep) {
  // Over the limits only when a new copy arrives, which is
  // rare in a steady scene; a scan for the oldest entry is cheap enough then.
  while (entries_.size() > maxEntries_ || bytes_ > maxBytes_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (&it->second == keep) continue;
      if (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    if (oldest == entries_.end()) return;
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

}  // namespace hopsa::soft
