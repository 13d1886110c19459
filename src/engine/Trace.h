#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hopsa {

// The JSON-lines trace: one object per line, each with "t" (the engine clock
// in seconds) and "event", then the event's own fields. Numbers are written in
// their shortest form that reads back exactly.
class Trace {
 public:
  class Builder {
   public:
    explicit Builder(std::string_view event);
    Builder& Str(std::string_view key, std::string_view value);
    Builder& Int(std::string_view key, long long value);
    Builder& Num(std::string_view key, float value);
    Builder& Num(std::string_view key, double value);
    Builder& Bool(std::string_view key, bool value);
    Builder& Raw(std::string_view key, std::string_view json);  // a ready JSON value
    Builder& BoolList(std::string_view key, const std::vector<bool>& values);
    void Emit();

   private:
    void Key(std::string_view key);
    std::string line_;
  };

  static bool Enabled();
  static Builder Event(std::string_view event) { return Builder(event); }
  // Where lines go; an empty sink turns the trace off.
  static void SetSink(std::function<void(const std::string& line)> sink);
  // Writes lines to a file (truncated first); returns false if it cannot be opened.
  static bool OpenFile(const std::string& path);
  static void Close();

  static std::string FormatFloat(float v);
  static std::string FormatDouble(double v);
  static void AppendQuoted(std::string& out, std::string_view text);
};

}  // namespace hopsa
