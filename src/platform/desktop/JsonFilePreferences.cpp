/*
 * Keeps preferences in a JSON file that is read once at construction and rewritten whole by Save.
 * Save writes a temporary file, syncs it and renames it over the old one, so a failed write leaves
 * the current file as it was. Load and Save share refusedFile_: Load sets it when the existing
 * file could not be used, and the next Save then moves that file aside first.
 */
#include "platform/desktop/JsonFilePreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "platform/desktop/XdgPaths.h"

namespace hopsa {
namespace fs = std::filesystem;

namespace {

std::string Errno() { return std::strerror(errno); }

// Writes all of `data` to `fd`, riding out short writes and interruptions.
bool WriteAll(int fd, const std::string& data) {
  // Counts the bytes already written: if 10 bytes are asked for and write takes 4, the next call
  // starts at offset 4 with 6 left.
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

fs::path JsonFilePreferences::DefaultFile() { return XdgPaths::AppConfigDir() / "preferences.json"; }

JsonFilePreferences::JsonFilePreferences(fs::path file) : file_(std::move(file)) { Load(); }

void JsonFilePreferences::Load() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    std::error_code ec;
    // Tells a file that exists but will not open from one that is missing; only the former is
    // marked for moving aside.
    if (fs::exists(file_, ec)) {
      refusedFile_ = true;
      Log::Warning("Preferences file " + file_.string() +
                   " cannot be read; starting with empty preferences (the file is moved aside to " +
                   RefusedFile().string() + " at the next save)");
    }
    return;  // a missing file is a fresh install
  }
  std::stringstream text;
  text << in.rdbuf();
  if (!ReadJsonText(text.str(), "preferences file " + file_.string())) {
    refusedFile_ = true;
    Log::Warning("Preferences file " + file_.string() +
                 " does not hold a JSON object; starting with empty preferences (the file is moved aside to " +
                 RefusedFile().string() + " at the next save)");
  }
}

// The suffix is appended to the whole name, so preferences.json becomes preferences.json.refused.
fs::path JsonFilePreferences::RefusedFile() const { return file_.string() + ".refused"; }

bool JsonFilePreferences::Save() {
  std::string text = ToJsonText(2) + "\n";

  // A bare file name has an empty parent path, so the current directory stands in for it.
  const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  std::string error;
  if (!XdgPaths::EnsureDir(dir, error)) {
    Log::Error("Preferences not saved: " + error);
    return false;
  }

  // The temporary file shares the target's directory because rename cannot cross file systems.
  std::string tmpl = (dir / (file_.filename().string() + ".XXXXXX")).string();
  std::vector<char> tmpName(tmpl.begin(), tmpl.end());
  // mkstemp replaces the X's in place, so it needs a writable, null-terminated buffer.
  tmpName.push_back('\0');
  int fd = ::mkstemp(tmpName.data());  // mode 0600
  if (fd < 0) {
    Log::Error("Preferences not saved: cannot create a temporary file in " + dir.string() + ": " + Errno());
    return false;
  }
  const std::string tmpPath(tmpName.data());
  auto fail = [&](const std::string& what) {
    // Taken first, since close and unlink may overwrite errno.
    std::string reason = Errno();
    if (fd >= 0) ::close(fd);
    ::unlink(tmpPath.c_str());
    Log::Error("Preferences not saved: " + what + " " + tmpPath + ": " + reason);
    return false;
  };
  if (!WriteAll(fd, text)) return fail("cannot write");
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(fd) != 0) return fail("cannot sync");
  int closed = ::close(fd);
  // Keeps fail from closing the descriptor a second time.
  fd = -1;
  if (closed != 0) return fail("cannot close");
  // A refused file is kept beside the new one, so whoever wrote it by hand
  // (or a newer version) still finds what it held.
  if (refusedFile_) {
    std::error_code ec;
    if (fs::exists(file_, ec)) {
      // Replaces an earlier .refused file, so only the latest one is kept.
      fs::rename(file_, RefusedFile(), ec);
      if (ec)
        Log::Warning("Preferences file " + file_.string() + " could not be moved aside to " +
                     RefusedFile().string() + ": " + ec.message() + "; it is replaced");
    }
  }
  if (::rename(tmpPath.c_str(), file_.c_str()) != 0) return fail("cannot rename into place");

  // Make the rename itself durable.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so failing to open the directory does not fail the save.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  // Cleared only on success; after a failed save the next one still checks for a file to move
  // aside.
  refusedFile_ = false;
  return true;
}

}  // namespace hopsa
