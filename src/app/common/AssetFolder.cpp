/*
 * Picks the asset folder by trying candidates in turn and testing each for one marker file. A
 * folder named by the user ends the search whether it passes or not, while the automatic
 * candidates fall through and are collected for the error text.
 */
#include "app/common/AssetFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace hopsa {
namespace {
namespace fs = std::filesystem;

// The error_code overload makes an unreadable or absent path count as "no" instead of throwing.
bool HoldsAssets(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "Levels" / "LevelLibrary.json", ec);
}

std::optional<std::string> Named(const std::string& folder, const char* how, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "the asset folder " + folder + " (" + how + ") does not exist";
    return std::nullopt;
  }
  if (!HoldsAssets(folder)) {
    error = "the asset folder " + folder + " (" + how + ") holds no game assets (no Levels/LevelLibrary.json)";
    return std::nullopt;
  }
  // Made absolute, so a later change of working directory does not matter: "../assets" seen from
  // /opt/game/bin becomes /opt/game/assets.
  return fs::absolute(folder, ec).lexically_normal().string();
}
}  // namespace

std::optional<std::string> LocateAssetFolder(const std::optional<std::string>& flag,
                                             const std::string& executableDir, std::string& error) {
  if (flag) return Named(*flag, "--assets", error);
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("HOPSA_ASSETS"); env && *env) return Named(env, "HOPSA_ASSETS", error);
  std::string looked;
  if (!executableDir.empty()) {
    fs::path beside = fs::path(executableDir) / "assets";
    if (HoldsAssets(beside)) return beside.lexically_normal().string();
    looked = beside.string();
  }
#ifdef HOPSA_SOURCE_ASSETS
  if (HoldsAssets(HOPSA_SOURCE_ASSETS)) return std::string(HOPSA_SOURCE_ASSETS);
  looked += (looked.empty() ? "" : ", ") + std::string(HOPSA_SOURCE_ASSETS);
#endif
  error = "no asset folder found (looked in: " + (looked.empty() ? std::string("nowhere") : looked) +
          "); give --assets DIR or HOPSA_ASSETS";
  return std::nullopt;
}

std::string ExecutableDir(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);  // Linux; the browser build has no use for it
  // The fallback resolves argv0 against the working directory and resets ec on success.
  if (ec && argv0) self = fs::absolute(argv0, ec);
  return ec ? std::string() : self.parent_path().string();
}

}  // namespace hopsa
