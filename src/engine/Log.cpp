/*
 * Sends each log line to stderr, if the console is on, and then to the registered sinks. All calls
 * share one LogState; Info, Warning and Error lead to Write, and LogCapture is itself a sink that
 * stores lines while it lives.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>

namespace hopsa {
namespace {
struct LogState {
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool console = true;
};
// Built on first use, so logging also works from the constructor of a global in another source
// file.
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  // The view need not end in a zero byte, which %s requires; the sinks take a std::string too.
  std::string line(text);
  if (s.console) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
  // Copy so that a sink may remove itself while being called.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(level, line);
}

// Ids count up and are not reused, so removing an old id twice cannot drop a newer sink.
int Log::AddSink(Sink sink) {
  auto& s = State();
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}
void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetConsole(bool on) { State().console = on; }

LogCapture::LogCapture() {
  sink_ = Log::AddSink([this](LogLevel l, const std::string& t) { entries_.push_back({l, t}); });
}
// The sink holds this object's address, so it must not outlive it.
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view text) const {
  for (auto& e : entries_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}
bool LogCapture::Has(LogLevel level, std::string_view exactText) const {
  for (auto& e : entries_)
    if (e.level == level && e.text == exactText) return true;
  return false;
}
std::string LogCapture::All() const {
  std::string out;
  for (auto& e : entries_) {
    out += e.text;
    out += '\n';
  }
  return out;
}

}  // namespace hopsa
