#include "WebRoot.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace hopsa::portalsim {

namespace fs = std::filesystem;

WebRoot::WebRoot(const fs::path& dir) {
  std::error_code ec;
  root_ = fs::canonical(dir, ec);
  if (ec || !fs::is_directory(root_)) throw std::runtime_error("--web: " + dir.string() + " is not a folder");
}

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
  fs::path real = fs::canonical(candidate, ec);
  if (ec) return std::nullopt;
  // The real file must lie inside the root, also after following links.
  auto [rootEnd, realAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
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
      {".json", "application/json"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".ttf", "font/ttf"},
  };
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [e, type] : types) {
    if (ext == e) return type;
  }
  return "application/octet-stream";
}

}  // namespace hopsa::portalsim
