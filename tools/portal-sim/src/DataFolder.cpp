/*
 * Chooses and creates the data folder, and reads and replaces whole files in it. Writing goes
 * through a temporary file that is renamed into place, so a reader sees either the old content or
 * the complete new one. Failures to create or write throw, while a failed read gives an empty
 * optional.
 */
#include "DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace hopsa::portalsim {

namespace fs = std::filesystem;

fs::path DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored.
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "hopsa-portal-sim";
  const char* home = std::getenv("HOME");
  std::string base = home && home[0] ? home : "";
  if (base.empty()) {
    // Without a usable HOME, the user database supplies the home folder; the current folder is the
    // last resort.
    if (const passwd* pw = getpwuid(getuid())) base = pw->pw_dir;
  }
  if (base.empty()) base = ".";
  return fs::path(base) / ".local" / "share" / "hopsa-portal-sim";
}

void MakePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  // True only if the last folder of the path was created by this call, which decides below whether
  // its mode may be changed.
  bool made = fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    throw std::runtime_error("cannot make the data folder " + folder.string() + ": " + ec.message());
  }
  // A folder that was there already keeps its mode (--data could name a
  // shared one); the files in it get modes of their own.
  if (made && ::chmod(folder.c_str(), 0700) != 0) {
    throw std::runtime_error("cannot restrict the data folder " + folder.string() + ": " + std::strerror(errno));
  }
}

void WriteFileAtomic(const fs::path& path, std::string_view content, unsigned mode) {
  // The temporary file must be in the same folder, since rename cannot cross file systems. The
  // process id keeps two processes from writing to the same temporary file.
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) throw std::runtime_error("cannot write " + temp.string() + ": " + std::strerror(errno));
  ::fchmod(fd, mode);  // whatever the umask said
  size_t done = 0;
  while (done < content.size()) {
    // One write may take only part of the content, so the loop goes on from `done`.
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
      throw std::runtime_error("cannot write " + temp.string());
    }
    done += static_cast<size_t>(n);
  }
  // The data is flushed before the rename, so that after a crash the new name does not stand for
  // content that never reached the disk.
  bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw std::runtime_error("cannot write " + path.string());
  }
}

std::optional<std::string> ReadFile(const fs::path& path, size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content;
  char buffer[65536];
  // The last, short block makes read() fail but still counts in gcount(): 70000 bytes arrive as
  // 65536 and then 4464. The next round gets 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    content.append(buffer, static_cast<size_t>(in.gcount()));
    if (content.size() > maxBytes) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return content;
}

}  // namespace hopsa::portalsim
