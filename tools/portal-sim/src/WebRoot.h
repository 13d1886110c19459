// --web DIR: the static files of the browser build, served on the HTTP port.
// A path that leaves DIR (by "..", or by a link that points outside) is not
// found; a folder is served by its index.html, never listed.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace hopsa::portalsim {

class WebRoot {
 public:
  // Throws std::runtime_error when `dir` is not a folder.
  explicit WebRoot(const std::filesystem::path& dir);

  struct File {
    std::filesystem::path path;
    std::string mimeType;
  };
  // The file for a decoded URL path ("/index.html"), or absent.
  std::optional<File> Resolve(const std::string& urlPath) const;

  static std::string MimeType(const std::filesystem::path& file);
  // The browser game's big files (.wasm, .data, .js) go out gzip-compressed
  // to a client that accepts it.
  static bool SentCompressed(const std::filesystem::path& file);

 private:
  std::filesystem::path root_;  // canonical
};

// Gzip copies of served files, made on a file's first request and kept while
// the file keeps its size and modification time.
class GzipCache {
 public:
  // `content` is the file's current content; absent when zlib fails.
  std::shared_ptr<const std::string> Get(const std::filesystem::path& file, const std::string& content);

 private:
  struct Entry {
    std::filesystem::file_time_type modified;
    uintmax_t size = 0;
    std::shared_ptr<const std::string> gzip;
  };
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

// `data` as a gzip stream (level 9); absent when zlib fails.
std::optional<std::string> Gzip(const std::string& data);

// Whether an Accept-Encoding header value accepts gzip (a "gzip" coding
// without q=0).
bool AcceptsGzip(const std::string& acceptEncoding);

}  // namespace hopsa::portalsim
