#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/sdl/SdlHandles.h"

namespace hopsa::soft {

// Pictures made ready for SDL's software renderer, which draws with the CPU.
// Its blits are fast only in a few cases: the source has the target's channel
// layout, it is drawn at its own size, and no colour or alpha is multiplied in
// at draw time (then an opaque picture is a row copy and a translucent one a
// tight per-pixel blend). Every other case goes through a general per-pixel
// routine that is several times slower. So a picture is converted to ARGB8888
// and trimmed to its visible area once, and a picture drawn again and again
// at another size or with a steady tint gets a copy with that size and tint
// baked in.

// One byte per channel, as the renderer multiplies them in.
struct Tint {
  Uint8 r = 255, g = 255, b = 255, a = 255;
  uint32_t Packed() const { return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a; }
  bool IsWhite() const { return Packed() == 0xFFFFFFFFu; }
};

// A loaded picture in the software renderer's layout.
struct Picture {
  SdlSurfacePtr pixels;  // ARGB8888, only the visible area; null when nothing is visible
                         // (the renderer moves them into a texture and drops them)
  int fileW = 0, fileH = 0;
  SDL_Rect visible{0, 0, 0, 0};  // the visible area inside the file
  bool opaque = false;           // every pixel of the visible area has alpha 255
};

// The smallest rectangle holding every pixel with alpha > 0; w = h = 0 for a
// fully transparent picture. `argb` must be ARGB8888.
SDL_Rect VisibleArea(SDL_Surface* argb);
// True when every pixel has alpha 255. `argb` must be ARGB8888.
bool IsOpaque(SDL_Surface* argb);
// Converts any loaded picture and trims it. An empty Picture (fileW 0) when
// the conversion fails.
Picture Prepare(SDL_Surface* loaded);

// A w×h ARGB8888 copy of `src` (any 32-bit layout; one without alpha counts
// as opaque): scaled with linear filtering on
// premultiplied colour (so transparent pixels do not darken the edges), the
// tint multiplied in, mirrored left to right when asked. With `noAlpha` the
// copy is RGB888 (no alpha channel; for opaque pictures drawn with one alpha
// for the whole picture). Null on failure.
SdlSurfacePtr MakeVariant(SDL_Surface* src, int w, int h, Tint tint, bool flipX, bool noAlpha = false);

// Baked copies of pictures, by picture, size, tint and mirroring. A copy is
// made the second time the same combination is asked for, so a fade (a new
// alpha every frame) never pays for copies it uses once; everything steady
// is baked from its second frame on. Combinations seen once wait in a small
// fixed ring, so a fade does not allocate either. Least recently used copies
// go beyond a count and a byte budget.
class VariantCache {
 public:
  struct Key {
    uint32_t picture = 0;  // 0: no picture (an empty ring slot)
    int w = 0, h = 0;
    uint32_t tint = 0;
    bool flipX = false;
    bool noAlpha = false;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    SdlTexturePtr texture;  // null when the copy could not be made (not tried again)
    bool opaque = false;
    size_t bytes = 0;
    uint64_t lastUse = 0;
  };

  // The stored entry for `key`, or null. When null, `firstTime` says whether
  // the combination was new (it is then remembered for the next request).
  Entry* Find(const Key& key, bool& firstTime);
  // Stores a copy for `key`; a null texture records that it cannot be made.
  Entry& Store(const Key& key, SdlTexturePtr texture, bool opaque, size_t bytes);

  void SetLimits(size_t maxEntries, size_t maxBytes);
  size_t size() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }
  size_t baked() const;

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  void EvictOver(const Entry* keep);

  std::unordered_map<Key, Entry, KeyHash> entries_;
  static constexpr size_t kRecent = 64;
  Key recent_[kRecent];
  size_t nextRecent_ = 0;
  size_t maxEntries_ = 512;
  size_t maxBytes_ = 96u << 20;
  size_t bytes_ = 0;
  uint64_t clock_ = 0;
};

}  // namespace hopsa::soft
