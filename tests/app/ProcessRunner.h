#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hopsa::test {

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out, err;
};

// Runs a program in `workDir` with SDL's dummy drivers and the XDG config and
// state folders inside `workDir`, waits for it and
// returns its exit status and output.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir);

// The built game executable.
std::string HopsaBinary();

std::string ReadFile(const std::filesystem::path& file);
std::vector<std::string> ReadLines(const std::filesystem::path& file);

}  // namespace hopsa::test
