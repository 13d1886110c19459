/*
 * Keeps a list of named entries and walks the arguments against it, handing each value to the
 * entry's own parser. Flags carry a callback and options a parser, and Parse tells them apart by
 * whether the parser is set. The typed helpers wrap a target variable in such a function, so
 * targets must stay alive until parsing is done. Usage and help text are built from the same list,
 * in order of registration.
 */
#include "app/common/CommandLine.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hopsa {

CommandLine::CommandLine(std::string program) : program_(std::move(program)) {}

CommandLine& CommandLine::Add(Entry e) {
  // A later registration of the same name replaces the earlier one, so a
  // game module can refine a standard flag's meaning.
  for (auto& old : entries_)
    if (old.name == e.name) {
      // Replaced in place, so the entry keeps its position in the usage and help text.
      old = std::move(e);
      return *this;
    }
  entries_.push_back(std::move(e));
  return *this;
}

CommandLine& CommandLine::Flag(const std::string& name, const std::string& help, std::function<void()> onSeen) {
  return Add({name, "", help, std::move(onSeen), nullptr});
}

CommandLine& CommandLine::Flag(const std::string& name, const std::string& help, bool& target) {
  return Flag(name, help, [&target] { target = true; });
}

CommandLine& CommandLine::Option(const std::string& name, const std::string& valueName, const std::string& help,
                                 ValueParser parse) {
  return Add({name, valueName.empty() ? "VALUE" : valueName, help, nullptr, std::move(parse)});
}

CommandLine& CommandLine::Number(const std::string& name, const std::string& valueName, const std::string& help,
                                 std::optional<double>& target, double min, double max) {
  // The name is copied into the function because it is called after this method has returned,
  // whereas the target is held by reference.
  return Option(name, valueName, help, [&target, min, max, name](std::string_view v) -> std::string {
    auto n = ParseNumber(v);
    if (!n || *n < min || *n > max) {
      // %g: the bounds as a stream writes a double (six significant digits).
      char bounds[64];
      std::snprintf(bounds, sizeof bounds, "%g to %g", min, max);
      return "--" + name + " needs a number from " + bounds + ", not '" + std::string(v) + "'";
    }
    // Reached only by a value within the bounds, both included, so a refused one leaves the target
    // untouched.
    target = *n;
    return {};
  });
}

CommandLine& CommandLine::Text(const std::string& name, const std::string& valueName, const std::string& help,
                               std::optional<std::string>& target) {
  return Option(name, valueName, help, [&target, name](std::string_view v) -> std::string {
    if (v.empty()) return "--" + name + " needs a value";
    target = std::string(v);
    return {};
  });
}

std::optional<double> CommandLine::ParseNumber(std::string_view text) {
  // strtod takes locale-independent "1.5" in the C locale the programs run in;
  // the whole text must be the number.
  if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  std::string s(text);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // Stopping early means trailing text, as in "12abc". The finite test refuses "inf", "nan" and
  // overflow such as "1e999".
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

const CommandLine::Entry* CommandLine::Find(std::string_view name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

bool CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

bool CommandLine::Parse(const std::vector<std::string>& args) {
  // Clears the result of an earlier parse, but not the targets it set.
  error_.clear();
  help_ = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    // The length test refuses a bare "--", which has no name.
    if (a.size() < 3 || a.substr(0, 2) != "--") {
      error_ = "unexpected argument '" + std::string(a) + "'";
      return false;
    }
    std::string_view name = a.substr(2);
    std::optional<std::string_view> inlineValue;
    // Splits at the first equals sign, so "--scene=a=b" gives the name "scene" and the value
    // "a=b".
    if (auto eq = name.find('='); eq != std::string_view::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Parsing goes on after --help, so a later bad argument still makes the call fail.
    if (name == "help" && !inlineValue) {
      help_ = true;
      continue;
    }
    const Entry* e = Find(name);
    if (!e) {
      error_ = "unknown flag '--" + std::string(name) + "'";
      return false;
    }
    if (!e->parse) {
      if (inlineValue) {
        error_ = "--" + e->name + " takes no value";
        return false;
      }
      // Takes effect at once: if a later argument is refused, the flags and values before it have
      // already been applied.
      if (e->onSeen) e->onSeen();
      continue;
    }
    // The next argument serves as the value unless it starts with "--". So "--fps -5" passes -5 to
    // the parser, while a value that starts with two dashes needs the equals form.
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      value = args[++i];
    } else {
      error_ = "--" + e->name + " needs a value (" + e->valueName + ")";
      return false;
    }
    // An empty string from the parser means the value was accepted.
    if (std::string err = e->parse(value); !err.empty()) {
      error_ = err;
      return false;
    }
  }
  return true;
}

std::string CommandLine::UsageLine() const {
  std::string s = "usage: " + program_;
  for (auto& e : entries_) {
    s += " [--" + e.name;
    if (!e.valueName.empty()) s += " " + e.valueName;
    s += "]";
  }
  return s;
}

std::string CommandLine::Help() const {
  std::string s = UsageLine() + "\n";
  for (auto& e : entries_) {
    std::string left = "  --" + e.name + (e.valueName.empty() ? "" : " " + e.valueName);
    // Help texts line up at column 26: "  --fps F" has 9 characters and gets 17 spaces. A longer
    // left part gets two spaces instead.
    if (left.size() < 26) left.resize(26, ' ');
    else left += "  ";
    s += left + e.help + "\n";
  }
  return s;
}

}  // namespace hopsa
