#pragma once
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hopsa {

// A small command-line parser shared by the executables. Each executable (and
// each game module, through GameSetup) registers its flags; Parse reads
// `--name`, `--name value` and `--name=value`. An unknown flag, a missing
// value or a value the flag refuses makes Parse fail with a message; the
// caller prints it with UsageLine() and exits with status 2.
class CommandLine {
 public:
  // Returns an error text, empty when the value was taken.
  using ValueParser = std::function<std::string(std::string_view value)>;

  explicit CommandLine(std::string program);

  // A switch without a value.
  CommandLine& Flag(const std::string& name, const std::string& help, std::function<void()> onSeen);
  CommandLine& Flag(const std::string& name, const std::string& help, bool& target);
  // A flag with a value, e.g. Option("level", "N", "level to play", parser).
  CommandLine& Option(const std::string& name, const std::string& valueName, const std::string& help,
                      ValueParser parse);

  // Typed helpers; the target stays empty unless the flag is given.
  template <class T>
  CommandLine& Integer(const std::string& name, const std::string& valueName, const std::string& help,
                       std::optional<T>& target, T min = std::numeric_limits<T>::min(),
                       T max = std::numeric_limits<T>::max());
  CommandLine& Number(const std::string& name, const std::string& valueName, const std::string& help,
                      std::optional<double>& target, double min, double max);
  // A non-empty text (a file name, a scene name).
  CommandLine& Text(const std::string& name, const std::string& valueName, const std::string& help,
                    std::optional<std::string>& target);

  // False with error() set when the arguments are not acceptable. `--help`
  // is always known: it sets helpRequested().
  bool Parse(int argc, const char* const* argv);
  bool Parse(const std::vector<std::string>& args);

  const std::string& error() const { return error_; }
  bool helpRequested() const { return help_; }
  // "usage: hopsa [--headless] [--frames N] ..."
  std::string UsageLine() const;
  // The usage line and one line per flag with its help.
  std::string Help() const;
  const std::string& program() const { return program_; }

  // Reads a whole decimal integer of type T; nullopt when it is not one.
  template <class T>
  static std::optional<T> ParseInteger(std::string_view text);
  static std::optional<double> ParseNumber(std::string_view text);

 private:
  struct Entry {
    std::string name;
    std::string valueName;  // empty for a switch
    std::string help;
    std::function<void()> onSeen;
    ValueParser parse;
  };
  const Entry* Find(std::string_view name) const;
  CommandLine& Add(Entry e);

  std::string program_;
  std::vector<Entry> entries_;
  std::string error_;
  bool help_ = false;
};

template <class T>
std::optional<T> CommandLine::ParseInteger(std::string_view text) {
  T value{};
  if (text.empty() || text.front() == '+') return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class T>
CommandLine& CommandLine::Integer(const std::string& name, const std::string& valueName, const std::string& help,
                                  std::optional<T>& target, T min, T max) {
  return Option(name, valueName, help, [&target, min, max, name](std::string_view v) -> std::string {
    auto n = ParseInteger<T>(v);
    if (!n || *n < min || *n > max)
      return "--" + name + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
             ", not '" + std::string(v) + "'";
    target = *n;
    return {};
  });
}

}  // namespace hopsa
