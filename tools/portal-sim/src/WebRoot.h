// --web DIR: the static files of the browser build, served on the HTTP port.
// A path that leaves DIR (by "..", or by a link that points outside) is not
// found; a folder is served by its index.html, never listed.
#pragma once

#include <filesystem>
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

 private:
  std::filesystem::path root_;  // canonical
};

}  // namespace hopsa::portalsim
