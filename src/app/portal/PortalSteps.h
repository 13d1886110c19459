#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hopsa::portal_console {

// One step of a hopsa-portal session: an operation by its targetURI with its
// name=value arguments.
struct Step {
  std::string targetURI;
  std::map<std::string, std::string> args;
  std::string Text(const std::string& name) const;                    // "" when not given
  std::optional<std::string> Optional(const std::string& name) const;  // absent when not given
  int32_t Integer(const std::string& name, int32_t fallback) const;    // checked by the parser
};

struct Invocation {
  std::string host;  // HOST:PORT
  std::optional<std::string> caFile, uuid, config;
  double timeoutSeconds = 15;
  std::vector<Step> steps;
  bool help = false;
};

// Reads the command line (without the program name). Nothing, with `error`
// set, when it is not acceptable; a password argument is always refused.
std::optional<Invocation> ParseInvocation(const std::vector<std::string>& args, std::string& error);

std::string UsageText();

}  // namespace hopsa::portal_console
