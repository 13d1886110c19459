/*
 * Writes trace events as single-line JSON objects. A Builder opens the object with the time and
 * event name, its methods append fields in call order, and Emit closes it and passes the line to
 * the one shared sink, or drops it when there is none. Setting a sink also hooks the log, so log
 * messages become events too. OpenFile installs a sink that writes to a file, and Close ends it.
 */
#include "engine/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Log.h"
#include "engine/Time.h"

namespace hopsa {
namespace {
struct TraceState {
  std::function<void(const std::string&)> sink;
  std::FILE* file = nullptr;
  int logSink = 0;
};
TraceState& T() {
  static TraceState s;
  return s;
}

// The stored id blocks a second hook, which would write each message twice. The hook is not
// removed when tracing stops, so it checks Enabled itself.
void HookLog() {
  auto& s = T();
  if (s.logSink) return;
  s.logSink = Log::AddSink([](LogLevel level, const std::string& text) {
    if (!Trace::Enabled()) return;
    Trace::Event("log").Str("level", LogLevelName(level)).Str("text", text).Emit();
  });
}
}  // namespace

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// Older libc++ (Emscripten's) has no floating-point to_chars: the shortest
// %g text that reads back as the same value.
namespace {
template <class T>
std::string Shortest(T v, int maxDigits) {
  char buf[64];
  // Tries one more digit each time: 0.25 prints as 0.2 with one digit, which reads back
  // differently, then as 0.25 with two.
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
  }
  return buf;
}
}  // namespace
std::string Trace::FormatFloat(float v) { return std::isfinite(v) ? Shortest(v, 9) : "null"; }
std::string Trace::FormatDouble(double v) { return std::isfinite(v) ? Shortest(v, 17) : "null"; }
#else
std::string Trace::FormatFloat(float v) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(v)) return "null";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string Trace::FormatDouble(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
#endif

void Trace::AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          out += b;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

Trace::Builder::Builder(std::string_view event) {
  line_.reserve(128);
  line_ = "{\"t\":";
  line_ += FormatFloat(Time::time);
  line_ += ",\"event\":";
  AppendQuoted(line_, event);
}

// The leading comma is right for the first added field too, since the constructor has already
// written two.
void Trace::Builder::Key(std::string_view key) {
  line_ += ',';
  AppendQuoted(line_, key);
  line_ += ':';
}

Trace::Builder& Trace::Builder::Str(std::string_view key, std::string_view value) {
  Key(key);
  AppendQuoted(line_, value);
  return *this;
}
Trace::Builder& Trace::Builder::Int(std::string_view key, long long value) {
  Key(key);
  line_ += std::to_string(value);
  return *this;
}
Trace::Builder& Trace::Builder::Num(std::string_view key, float value) {
  Key(key);
  line_ += FormatFloat(value);
  return *this;
}
Trace::Builder& Trace::Builder::Num(std::string_view key, double value) {
  Key(key);
  line_ += FormatDouble(value);
  return *this;
}
Trace::Builder& Trace::Builder::Bool(std::string_view key, bool value) {
  Key(key);
  line_ += value ? "true" : "false";
  return *this;
}
// The text goes in unquoted and unchecked; a line break inside it would split the trace line.
Trace::Builder& Trace::Builder::Raw(std::string_view key, std::string_view json) {
  Key(key);
  line_ += json;
  return *this;
}
Trace::Builder& Trace::Builder::BoolList(std::string_view key, const std::vector<bool>& values) {
  Key(key);
  line_ += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) line_ += ',';
    line_ += values[i] ? "true" : "false";
  }
  line_ += ']';
  return *this;
}

// Must be the last call and made once: a second would append another brace.
void Trace::Builder::Emit() {
  line_ += '}';
  auto& s = T();
  if (s.sink) s.sink(line_);
}

bool Trace::Enabled() { return static_cast<bool>(T().sink); }

void Trace::SetSink(std::function<void(const std::string&)> sink) {
  T().sink = std::move(sink);
  if (T().sink) HookLog();
}

bool Trace::OpenFile(const std::string& path) {
  // Done before opening, so if opening fails the trace is off.
  Close();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  T().file = f;
  SetSink([f](const std::string& line) {
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
  });
  return true;
}

void Trace::Close() {
  auto& s = T();
  // The sink goes first, as it may hold the raw file pointer that is about to be closed.
  s.sink = nullptr;
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
}

}  // namespace hopsa
