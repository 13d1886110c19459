/*
 * Turns each event into one JSON line and appends it to file_, opening and closing the file each
 * time, so no descriptor is held between events. CustomEvent takes the time from
 * Services::Clock(), has FormatLine build the text, creates the folder if needed and writes. A
 * failure on the way to disk drops the event with a warning and is not reported to the caller.
 */
#include "platform/desktop/JsonlAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/desktop/XdgPaths.h"

namespace hopsa {
namespace fs = std::filesystem;

fs::path JsonlAnalytics::DefaultFile() { return XdgPaths::AppStateDir() / "analytics.jsonl"; }

JsonlAnalytics::JsonlAnalytics(fs::path file) : file_(std::move(file)) {}

std::string JsonlAnalytics::IsoLocalTime(const LocalDateTime& t) {
  int offset = t.utcOffsetMinutes;
  // The sign is taken before the split, as -30 / 60 is 0 and would lose it. An offset of -210
  // gives '-' and 210, printed as -03:30.
  char sign = offset < 0 ? '-' : '+';
  offset = std::abs(offset);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.millisecond, sign, offset / 60, offset % 60);
  return buf;
}

std::string JsonlAnalytics::FormatLine(const LocalDateTime& time, const std::string& name,
                                       const AnalyticsParams& params) {
  nlohmann::ordered_json line;
  line["time"] = IsoLocalTime(time);
  line["event"] = name;
  // Set up front so that an event without parameters still carries an empty object.
  line["params"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params)
    std::visit([&line, &key](const auto& v) { line["params"][key] = v; }, value);
  // Compact, one line; text that is not valid UTF-8 is replaced, not fatal.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonlAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
  std::string line = FormatLine(Services::Clock().Now(), name, params) + "\n";

  std::string error;
  if (file_.has_parent_path() && !XdgPaths::EnsureDir(file_.parent_path(), error)) {
    Log::Warning("Analytics event not recorded: " + error);
    return;
  }
  // O_APPEND with one write per line keeps lines whole even when two game
  // processes record at the same time.
  int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Warning("Analytics event not recorded: cannot open " + file_.string() + ": " + std::strerror(errno));
    return;
  }
  ssize_t n;
  do n = ::write(fd, line.data(), line.size());
  while (n < 0 && errno == EINTR);
  // A short write is not continued, because another process could append between the two parts.
  if (n != static_cast<ssize_t>(line.size()))
    Log::Warning("Analytics event not recorded: cannot write " + file_.string() + ": " +
                 (n < 0 ? std::strerror(errno) : "short write"));
  ::close(fd);
}

}  // namespace hopsa
