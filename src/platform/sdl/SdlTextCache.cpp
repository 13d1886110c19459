/*
 * Get turns a string into a texture: it normalises the request, hashes it and looks it up in
 * index_, whose iterators point into the list lru_. On a miss it picks a font, renders into a new
 * front entry and then evicts from the back. index_, lru_ and bytes_ describe the same entries and
 * have to change together, which is what Drop does for a removal. A pointer returned by Get can
 * dangle after a later Get or SetLimits, since either may evict its entry.
 */
#include "platform/sdl/SdlTextCache.h"

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace hopsa {
namespace {
constexpr int kBaseSize = 32;  // fonts open at this size and are resized on demand

// The 0xff after the text is a byte that UTF-8 never contains, so the end of the text stays
// distinct from the size bytes. Different requests can still share a hash, which is why Get
// compares the real fields too.
uint64_t HashKey(std::string_view text, int size, bool bold, TextAlign align) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  for (unsigned char c : text) mix(c);
  mix(0xff);
  for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(size >> (8 * i)));
  mix(bold ? 1 : 0);
  mix(static_cast<unsigned char>(align));
  return h;
}

int WrappedAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

SdlFontPtr OpenFont(const char* file) {
  std::string path = SdlTextCache::FindFont(file);
  if (path.empty()) return nullptr;
  SdlFontPtr f(TTF_OpenFont(path.c_str(), kBaseSize));
  if (!f) Log::Warning(std::string("Cannot open font ") + path + ": " + TTF_GetError());
  return f;
}
}  // namespace

std::string SdlTextCache::FindFont(const char* file) {
  std::error_code ec;
  std::string shipped = Resources::FilePath(std::string("Fonts/") + file);
  if (std::filesystem::is_regular_file(shipped, ec)) return shipped;
  std::string system = std::string("/usr/share/fonts/truetype/dejavu/") + file;
  if (std::filesystem::is_regular_file(system, ec)) return system;
  return {};
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  ttfInit_ = TTF_Init() == 0;  // counted by SDL_ttf: every cache holds one reference
  if (!ttfInit_) {
    Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    return;
  }
  regular_ = OpenFont("DejaVuSans.ttf");
  bold_ = OpenFont("DejaVuSans-Bold.ttf");
  regularSize_ = boldSize_ = kBaseSize;
  if (!hasFont()) Log::Error("No font found: text is not drawn (install fonts-dejavu-core)");
}

// Fonts have to be closed before TTF_Quit, and textures have to go while the renderer still
// exists.
SdlTextCache::~SdlTextCache() {
  lru_.clear();
  index_.clear();
  regular_.reset();
  bold_.reset();
  if (ttfInit_) TTF_Quit();
}

void SdlTextCache::SetLimits(size_t maxEntries, size_t maxBytes) {
  maxEntries_ = std::max<size_t>(1, maxEntries);
  maxBytes_ = maxBytes;
  EvictOverLimits();
}

TTF_Font* SdlTextCache::Font(int size, bool bold) {
  // The weight asked for, else whichever face exists.
  SdlFontPtr* font = bold ? &bold_ : &regular_;
  int* current = bold ? &boldSize_ : &regularSize_;
  if (!*font) {
    font = bold ? &regular_ : &bold_;
    current = bold ? &regularSize_ : &boldSize_;
  }
  if (!*font) return nullptr;
  // One open font serves all sizes of its weight, so the returned pointer has the requested size
  // only until the next call. Skipping an equal size keeps the glyphs SDL_ttf has cached for it.
  if (*current != size && TTF_SetFontSize(font->get(), size) == 0) *current = size;
  return font->get();
}

// On failure the texture stays null and bytes stays 0. Get stores the entry all the same, so a
// text that cannot be rendered is not tried and logged again while it remains cached.
void SdlTextCache::Render(Entry& e, TTF_Font* font) {
  const SDL_Color white{255, 255, 255, 255};
  SdlSurfacePtr surface;
  if (e.text.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, WrappedAlign(e.align));
    // A wrap width of 0 breaks lines at the newlines only.
    surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), white, 0));
  } else {
    surface.reset(TTF_RenderUTF8_Blended(font, e.text.c_str(), white));
  }
  if (!surface) {
    Log::Warning(std::string("Cannot render text: ") + TTF_GetError());
    return;
  }
  e.width = surface->w;
  e.height = surface->h;
  e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!e.texture) {
    Log::Warning(std::string("Cannot make a text texture: ") + SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
  // Counted as four bytes per pixel: a 200 by 40 text adds 32000.
  e.bytes = static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4;
}

const SdlTextCache::Entry* SdlTextCache::Get(std::string_view text, int size, bool bold, TextAlign align) {
  if (text.empty()) return nullptr;
  // Clamping before hashing lets sizes 600 and 512 share one entry.
  size = std::clamp(size, 1, 512);
  // Alignment only changes how the lines of a wrapped text sit against each other.
  if (text.find('\n') == std::string_view::npos) align = TextAlign::Left;
  uint64_t h = HashKey(text, size, bold, align);
  if (auto it = index_.find(h); it != index_.end()) {
    Entry& e = *it->second;
    if (e.size == size && e.bold == bold && e.align == align && e.text == text) {
      ++hits_;
      // splice relinks the node without copying it, so the iterator held in index_ stays valid.
      lru_.splice(lru_.begin(), lru_, it->second);
      return &e;
    }
    Drop(it->second);  // a hash collision: the newer text takes the slot
  }
  TTF_Font* font = Font(size, bold);
  if (!font) return nullptr;
  ++misses_;
  lru_.emplace_front();
  Entry& e = lru_.front();
  e.hash = h;
  e.text.assign(text);
  e.size = size;
  e.bold = bold;
  e.align = align;
  Render(e, font);
  bytes_ += e.bytes;
  index_[h] = lru_.begin();
  EvictOverLimits();
  return &lru_.front();
}

void SdlTextCache::Drop(std::list<Entry>::iterator it) {
  bytes_ -= it->bytes;
  index_.erase(it->hash);
  lru_.erase(it);
}

void SdlTextCache::EvictOverLimits() {
  // The newest entry always stays, even when it alone is over the byte budget.
  while (lru_.size() > 1 && (lru_.size() > maxEntries_ || bytes_ > maxBytes_)) Drop(std::prev(lru_.end()));
}

}  // namespace hopsa
