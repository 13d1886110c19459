#pragma once
#include <filesystem>
#include <string>

namespace hopsa {

// Where the desktop game keeps its files, after the XDG base directory rules:
// a variable that is unset, empty or not an absolute path is ignored and the
// documented default under $HOME is used instead.
class XdgPaths {
 public:
  static std::filesystem::path Home();         // $HOME, else the passwd entry, else "/"
  static std::filesystem::path ConfigHome();   // $XDG_CONFIG_HOME or ~/.config
  static std::filesystem::path StateHome();    // $XDG_STATE_HOME or ~/.local/state
  static std::filesystem::path AppConfigDir(); // ConfigHome()/hopsa
  static std::filesystem::path AppStateDir();  // StateHome()/hopsa

  // Creates `dir` and any missing parents with mode 0700 (existing folders are
  // left as they are). False with `error` filled when a folder cannot be made.
  static bool EnsureDir(const std::filesystem::path& dir, std::string& error);
};

}  // namespace hopsa
