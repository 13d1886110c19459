/*
 * Maps URL paths to real files under one folder and prepares gzip copies of their content. Resolve
 * builds a path segment by segment, follows links and then checks that the result is still inside
 * the root. The gzip half is independent of it: AcceptsGzip reads the client's header, and
 * GzipCache compresses content that the caller has already loaded. The cache guards its map with a
 * mutex.
 */
#include "WebRoot.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace hopsa::portalsim {

namespace fs = std::filesystem;

WebRoot::WebRoot(const fs::path& dir) {
  std::error_code ec;
  // Made absolute and free of links, because Resolve compares it component by component with
  // another canonical path.
  root_ = fs::canonical(dir, ec);
  if (ec || !fs::is_directory(root_)) throw std::runtime_error("--web: " + dir.string() + " is not a folder");
}

// Empty and "." segments are dropped, so "/a//./b.js" becomes root/a/b.js, and "/" leaves the root
// itself, which turns into its index.html. A ".." is refused outright, even where it would stay
// inside.
std::optional<WebRoot::File> WebRoot::Resolve(const std::string& urlPath) const {
  if (urlPath.empty() || urlPath[0] != '/' || urlPath.find('\0') != std::string::npos) return std::nullopt;
  fs::path candidate = root_;
  size_t start = 1;
  while (start <= urlPath.size()) {
    size_t end = urlPath.find('/', start);
    if (end == std::string::npos) end = urlPath.size();
    std::string_view segment(urlPath.data() + start, end - start);
    if (segment == "..") return std::nullopt;
    if (!segment.empty() && segment != ".") candidate /= std::string(segment);
    start = end + 1;
  }
  std::error_code ec;
  if (fs::is_directory(candidate, ec)) candidate /= "index.html";
  // Fails for a path that does not exist, which also covers a folder without index.html.
  fs::path real = fs::canonical(candidate, ec);
  if (ec) return std::nullopt;
  // The real file must lie inside the root, also after following links.
  auto [rootEnd, realAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  // Whole components are compared, so with root /srv/web the file /srv/web2/x is refused although
  // the strings share a prefix.
  if (rootEnd != root_.end()) return std::nullopt;
  if (!fs::is_regular_file(real, ec)) return std::nullopt;
  return File{real, MimeType(real)};
}

std::string WebRoot::MimeType(const fs::path& file) {
  static const std::pair<const char*, const char*> types[] = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".png", "image/png"},
      {".ogg", "audio/ogg"},
      {".opus", "audio/ogg"},
      {".webp", "image/webp"},
      {".data", "application/octet-stream"},
      {".json", "application/json"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".ttf", "font/ttf"},
  };
  std::string ext = file.extension().string();
  // Lower-casing makes "A.PNG" match ".png". The unsigned char parameter matters, since tolower is
  // undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [e, type] : types) {
    if (ext == e) return type;
  }
  return "application/octet-stream";
}

bool WebRoot::SentCompressed(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Ignores case as MimeType does, but ".mjs" is not in this set.
  return ext == ".wasm" || ext == ".data" || ext == ".js";
}

std::optional<std::string> Gzip(const std::string& data) {
  z_stream z{};
  // 15 window bits + 16: a gzip header and trailer instead of zlib's.
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // Sized for the worst case, so a single deflate call with Z_FINISH can complete; any status but
  // Z_STREAM_END means the output is not a whole stream.
  std::string out(deflateBound(&z, data.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

// For "br, GZIP; q=0.5" the first item is skipped and the second becomes "gzip;q=0.5", whose
// weight 0.5 accepts. "gzip;q=0" is passed over, and an empty header gives false.
bool AcceptsGzip(const std::string& acceptEncoding) {
  size_t start = 0;
  while (start <= acceptEncoding.size()) {
    size_t end = acceptEncoding.find(',', start);
    if (end == std::string::npos) end = acceptEncoding.size();
    std::string item = acceptEncoding.substr(start, end - start);
    // Advanced before the tests, so that each continue moves on to the next item.
    start = end + 1;
    item.erase(std::remove_if(item.begin(), item.end(), [](unsigned char c) { return std::isspace(c); }), item.end());
    std::transform(item.begin(), item.end(), item.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string coding = item.substr(0, item.find(';'));
    if (coding != "gzip" && coding != "*") continue;
    const size_t q = item.find(";q=");
    // Skips the three characters of ";q=". A weight that is not a number reads as 0 and so counts
    // as a refusal.
    if (q != std::string::npos && std::strtod(item.c_str() + q + 3, nullptr) <= 0) continue;
    return true;
  }
  return false;
}

std::shared_ptr<const std::string> GzipCache::Get(const fs::path& file, const std::string& content) {
  std::error_code ec;
  const fs::file_time_type modified = fs::last_write_time(file, ec);
  const std::string key = file.string();
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    // The size compared is that of the caller's content, not one read from disk. If the
    // modification time cannot be read, the cache is neither used nor filled.
    if (!ec && it != entries_.end() && it->second.modified == modified && it->second.size == content.size()) {
      return it->second.gzip;
    }
  }
  // Compression runs without the lock, so a big file does not hold up requests for others. Two
  // simultaneous first requests may both compress it; the later store replaces the earlier, and
  // shared ownership keeps the replaced copy alive for whoever still holds it.
  std::optional<std::string> gzip = Gzip(content);
  if (!gzip) return nullptr;
  auto shared = std::make_shared<const std::string>(std::move(*gzip));
  if (!ec) {
    std::lock_guard lock(mutex_);
    entries_[key] = Entry{modified, content.size(), shared};
  }
  return shared;
}

}  // namespace hopsa::portalsim
