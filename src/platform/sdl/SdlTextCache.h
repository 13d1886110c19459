#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Renderer.h"
#include "platform/sdl/SdlHandles.h"

namespace hopsa {

// Rendered text lines as textures, keyed by text, pixel size, weight and (for
// text with line breaks) alignment. Text is rendered white once and tinted
// when drawn, so a label that fades or changes colour keeps its texture.
// Least recently used entries are dropped beyond a count and a byte budget,
// so a score that changes every frame does not grow memory. A hit allocates
// nothing.
class SdlTextCache {
 public:
  struct Entry {
    uint64_t hash = 0;
    std::string text;
    int size = 0;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    SdlTexturePtr texture;  // null when the text could not be rendered
    int width = 0, height = 0;
    size_t bytes = 0;
  };

  // `renderer` must outlive the cache (its textures belong to it).
  explicit SdlTextCache(SDL_Renderer* renderer);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // The rendered text, rendering it on a miss. Null for empty text or when no
  // font could be opened.
  const Entry* Get(std::string_view text, int pixelSize, bool bold, TextAlign align);

  void SetLimits(size_t maxEntries, size_t maxBytes);
  size_t size() const { return lru_.size(); }
  size_t bytes() const { return bytes_; }
  uint64_t hits() const { return hits_; }
  uint64_t misses() const { return misses_; }
  bool hasFont() const { return regular_ || bold_; }

  // assets/Fonts/<file> when the game ships it, else Debian's DejaVu copy;
  // empty when neither exists.
  static std::string FindFont(const char* file);

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  void Render(Entry& e, TTF_Font* font);
  void EvictOverLimits();
  void Drop(std::list<Entry>::iterator it);

  SDL_Renderer* renderer_;  // not owned
  bool ttfInit_ = false;
  SdlFontPtr regular_, bold_;
  int regularSize_ = 0, boldSize_ = 0;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<uint64_t, std::list<Entry>::iterator> index_;
  size_t maxEntries_ = 256;
  size_t maxBytes_ = 32u << 20;
  size_t bytes_ = 0;
  uint64_t hits_ = 0, misses_ = 0;
};

}  // namespace hopsa
