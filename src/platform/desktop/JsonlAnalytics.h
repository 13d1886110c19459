#pragma once
#include <filesystem>

#include "engine/Services.h"

namespace hopsa {

// Analytics on the desktop: each custom event becomes one line of JSON,
// appended to a local file,
//   {"time":"2024-05-01T14:03:05.123+02:00","event":"HomeOpen","params":{"Version":"1.0.0"}}
// The time is the local calendar time of Services::Clock() with its UTC offset;
// parameters keep the order they were given in. Nothing leaves the machine.
class JsonlAnalytics : public IAnalytics {
 public:
  // $XDG_STATE_HOME/hopsa/analytics.jsonl (fallback ~/.local/state/hopsa).
  static std::filesystem::path DefaultFile();

  explicit JsonlAnalytics(std::filesystem::path file = DefaultFile());

  void CustomEvent(const std::string& name, const AnalyticsParams& params) override;

  // The line written for an event at `time`, without the line feed.
  static std::string FormatLine(const LocalDateTime& time, const std::string& name, const AnalyticsParams& params);
  // "2024-05-01T14:03:05.123+02:00"
  static std::string IsoLocalTime(const LocalDateTime& time);

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace hopsa
