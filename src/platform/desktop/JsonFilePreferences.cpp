/*
 * Loads preferences from one JSON object when the store is made, and writes them back by replacing
 * the whole file. Reading is all or nothing: entries gather in a local map and move into values_
 * only when the last one has passed, so a refused file leaves no partial settings. Saving turns
 * the current values into text, completes a temporary file and only then renames it over file_.
 * Nothing here saves by itself, so changes last only once Save has returned true.
 */
#include "platform/desktop/JsonFilePreferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "platform/desktop/XdgPaths.h"

namespace hopsa {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads errno as it is now, so call it before any other system call can overwrite the value.
std::string Errno() { return std::strerror(errno); }

// Writes all of `data` to `fd`, riding out short writes and interruptions.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // A write may take only part of the data, so each round continues at done: if 100 of 250 bytes
    // went out, the next call offers the 150 from offset 100.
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
    // The error_code overload keeps a failing lookup from throwing out of the constructor.
    if (fs::exists(file_, ec)) {
      refusedFile_ = true;
      Log::Warning("Preferences file " + file_.string() +
                   " cannot be read; starting with empty preferences (the file is kept until the next save)");
    }
    return;  // a missing file is a fresh install
  }
  std::stringstream text;
  text << in.rdbuf();

  json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  std::string problem;
  if (doc.is_discarded()) {
    problem = "is not valid JSON";
  } else if (!doc.is_object()) {
    problem = "does not hold a JSON object";
  }

  std::map<std::string, Value> loaded;
  if (problem.empty()) {
    for (const auto& [key, item] : doc.items()) {
      Value v;
      if (item.is_string()) {
        v.kind = Value::Kind::String;
        v.s = item.get<std::string>();
      } else if (item.is_number_integer()) {
        // Signed and unsigned JSON integers; only those that fit an int.
        bool fits = item.is_number_unsigned() ? item.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                              : item.get<int64_t>() >= INT_MIN && item.get<int64_t>() <= INT_MAX;
        // A whole number such as 3000000000 exceeds INT_MAX (2147483647), and this one entry
        // refuses the whole file rather than being clipped.
        if (!fits) {
          problem = "holds an integer out of range for \"" + key + "\"";
          break;
        }
        v.kind = Value::Kind::Int;
        v.i = static_cast<int>(item.get<int64_t>());
      } else if (item.is_number_float()) {
        v.kind = Value::Kind::Float;
        v.f = static_cast<float>(item.get<double>());
      } else {
        // Booleans, null, arrays and nested objects end up here.
        problem = "holds a value that is not text or a number for \"" + key + "\"";
        break;
      }
      loaded[key] = std::move(v);
    }
  }

  if (!problem.empty()) {
    refusedFile_ = true;
    Log::Warning("Preferences file " + file_.string() + " " + problem +
                 "; starting with empty preferences (the file is kept until the next save)");
    return;
  }
  values_ = std::move(loaded);
}

bool JsonFilePreferences::Save() {
  std::string text = ToJsonText(2) + "\n";

  const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  std::string error;
  if (!XdgPaths::EnsureDir(dir, error)) {
    Log::Error("Preferences not saved: " + error);
    return false;
  }

  // The temporary file sits beside the target because rename cannot move a file across file
  // systems.
  std::string tmpl = (dir / (file_.filename().string() + ".XXXXXX")).string();
  std::vector<char> tmpName(tmpl.begin(), tmpl.end());
  tmpName.push_back('\0');
  int fd = ::mkstemp(tmpName.data());  // mode 0600
  if (fd < 0) {
    Log::Error("Preferences not saved: cannot create a temporary file in " + dir.string() + ": " + Errno());
    return false;
  }
  const std::string tmpPath(tmpName.data());
  auto fail = [&](const std::string& what) {
    // The reason is taken first, since close and unlink may change errno.
    std::string reason = Errno();
    if (fd >= 0) ::close(fd);
    ::unlink(tmpPath.c_str());
    Log::Error("Preferences not saved: " + what + " " + tmpPath + ": " + reason);
    return false;
  };
  if (!WriteAll(fd, text)) return fail("cannot write");
  if (::fsync(fd) != 0) return fail("cannot sync");
  int closed = ::close(fd);
  // Marks the descriptor as gone, so that fail does not close it a second time.
  fd = -1;
  if (closed != 0) return fail("cannot close");
  if (::rename(tmpPath.c_str(), file_.c_str()) != 0) return fail("cannot rename into place");

  // Make the rename itself durable.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened does not fail the save, because the new file is already in
  // place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  refusedFile_ = false;
  return true;
}

}  // namespace hopsa
