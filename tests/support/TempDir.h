#pragma once
// Test helpers shared by several test areas: a private temporary folder and
// reading a whole file.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hopsa::test {

// A fresh folder (mode 0700) under the system's temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hopsa-test.XXXXXX").string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name.data();
  }
  ~TempDir() {
    std::error_code ec;
    // With HOPSA_KEEP_TEST_FILES (a folder) the folder moves there instead,
    // so the secrets scan after the suites reads what the tests wrote.
    if (const char* keep = std::getenv("HOPSA_KEEP_TEST_FILES"); keep && *keep) {
      std::filesystem::rename(path_, std::filesystem::path(keep) / path_.filename(), ec);
      if (!ec) return;
    }
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace hopsa::test
