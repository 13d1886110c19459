#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hopsa {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The engine's log with three levels. Lines go to every registered sink
// (the console backend, the trace, a test capture).
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  using Sink = std::function<void(LogLevel, const std::string&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Console output (stderr); on by default, tests may turn it off.
  static void SetConsole(bool on);
};

// Collects every log line while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  bool Contains(std::string_view text) const;                    // any line containing text
  bool Has(LogLevel level, std::string_view exactText) const;   // a line equal to text
  std::string All() const;                                        // every line, newline-separated
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sink_;
};

}  // namespace hopsa
