#include "platform/desktop/XdgPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace hopsa {
namespace fs = std::filesystem;

namespace {

// An XDG variable counts only when it holds an absolute path.
bool AbsoluteEnv(const char* name, fs::path& out) {
  const char* v = std::getenv(name);
  if (!v || !*v || v[0] != '/') return false;
  out = v;
  return true;
}

}  // namespace

fs::path XdgPaths::Home() {
  fs::path home;
  if (AbsoluteEnv("HOME", home)) return home;
  // getpwuid_r with a buffer of the size the system suggests.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return "/";
}

fs::path XdgPaths::ConfigHome() {
  fs::path p;
  return AbsoluteEnv("XDG_CONFIG_HOME", p) ? p : Home() / ".config";
}

fs::path XdgPaths::StateHome() {
  fs::path p;
  return AbsoluteEnv("XDG_STATE_HOME", p) ? p : Home() / ".local" / "state";
}

fs::path XdgPaths::AppConfigDir() { return ConfigHome() / "hopsa"; }
fs::path XdgPaths::AppStateDir() { return StateHome() / "hopsa"; }

bool XdgPaths::EnsureDir(const fs::path& dir, std::string& error) {
  if (dir.empty()) {
    error = "empty folder name";
    return false;
  }
  // Walk down from the root so that every folder we create gets 0700 itself;
  // std::filesystem::create_directories would use the umask's default mode.
  fs::path current;
  for (const auto& part : dir.lexically_normal()) {
    current /= part;
    if (part.empty() || current == current.root_path()) continue;
    if (::mkdir(current.c_str(), 0700) == 0) continue;
    int err = errno;
    struct stat st{};
    if (err == EEXIST && ::stat(current.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      error = "cannot create folder " + current.string() + ": a file of that name is in the way";
      return false;
    }
    error = "cannot create folder " + current.string() + ": " + std::strerror(err);
    return false;
  }
  return true;
}

}  // namespace hopsa
