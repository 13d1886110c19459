/*
 * Carries out one control command, a JSON object, on the fault plan and clock passed in by the
 * caller. ApplyControl parses the text strictly and collects the new faults and the clock step in
 * local variables; it touches the plan and clock only once nothing can be refused any more.
 * ReadAnswer turns a scripted answer into a Fault of kind Answer, so answers wait in the same
 * queues as the faults read by ParseFault. A refusal returns early with ok still false and the
 * reason in error.
 */
#include "ControlCommands.h"

#include <cmath>
#include <utility>
#include <vector>

#include "JsonText.h"

namespace hopsa::portalsim {
namespace {

using nlohmann::json;

bool ReadAnswer(const json& a, std::string& targetURI, Fault& fault, std::string& error) {
  // The order matters: operator[] on a const object needs the member to exist, so contains() has
  // to come first.
  if (!a.is_object() || !a.contains("targetURI") || !a["targetURI"].is_string() || !a.contains("body") ||
      !a["body"].is_string()) {
    error = "an answer is {\"targetURI\":OP,\"body\":TEXT[,\"count\":N]}";
    return false;
  }
  for (const auto& [key, value] : a.items()) {
    if (key != "targetURI" && key != "body" && key != "count") {
      error = "an answer has an unknown member \"" + key + "\"";
      return false;
    }
  }
  targetURI = a["targetURI"].get<std::string>();
  if (!IsFaultTarget(targetURI)) {
    error = "unknown operation \"" + targetURI + "\"";
    return false;
  }
  fault.kind = FaultKind::Answer;
  fault.body = a["body"].get<std::string>();
  fault.remaining = -1;
  if (a.contains("count")) {
    // A float such as 2.0 is refused. An unsigned number too large for int64_t turns negative in
    // the conversion and fails the lower bound, and the upper bound makes the later get<int>()
    // exact.
    if (!a["count"].is_number_integer() || a["count"].get<int64_t>() < 1 || a["count"].get<int64_t>() > 1000000) {
      error = "\"count\" must be a whole number from 1 to 1000000";
      return false;
    }
    fault.remaining = a["count"].get<int>();
  }
  return true;
}

}  // namespace

ControlResult ApplyControl(std::string_view body, FaultPlan& faults, SimClock& clock) {
  ControlResult result;
  StrictJson parsed = ParseStrictJson(body);
  if (!parsed.value || !parsed.value->is_object()) {
    result.error = parsed.value ? "the command must be a JSON object" : "the command: " + parsed.error;
    return result;
  }
  const json& c = *parsed.value;
  // An empty object passes: it changes no fault, advances by 0 and reports the clock.
  for (const auto& [key, value] : c.items()) {
    if (key != "clear" && key != "fault" && key != "answer" && key != "advanceSeconds") {
      result.error = "unknown command \"" + key + "\" (clear, fault, answer, advanceSeconds)";
      return result;
    }
  }
  // Check everything first, so that a refused command changes nothing.
  std::vector<std::pair<std::string, Fault>> toAdd;
  if (c.contains("fault")) {
    const json& f = c["fault"];
    // A single text is handled as a list of one; an empty list adds nothing.
    std::vector<json> list = f.is_array() ? std::vector<json>(f.begin(), f.end()) : std::vector<json>{f};
    for (const json& item : list) {
      if (!item.is_string()) {
        result.error = "\"fault\" must be a text or a list of texts";
        return result;
      }
      ParsedFault p = ParseFault(item.get<std::string>());
      if (!p.fault) {
        result.error = p.error;
        return result;
      }
      toAdd.emplace_back(p.targetURI, *p.fault);
    }
  }
  if (c.contains("answer")) {
    // Answers go behind the faults of the same command, so for one operation the faults are used
    // up first.
    const json& a = c["answer"];
    std::vector<json> list = a.is_array() ? std::vector<json>(a.begin(), a.end()) : std::vector<json>{a};
    for (const json& item : list) {
      std::string targetURI;
      Fault fault;
      if (!ReadAnswer(item, targetURI, fault, result.error)) return result;
      toAdd.emplace_back(targetURI, fault);
    }
  }
  int64_t advanceMs = 0;
  if (c.contains("advanceSeconds")) {
    const json& s = c["advanceSeconds"];
    if (!s.is_number() || !(s.get<double>() >= 0) || s.get<double>() > 1e10) {
      result.error = "\"advanceSeconds\" must be a number of seconds from 0 to 1e10";
      return result;
    }
    // Rounds to whole milliseconds: 1.5 gives 1500 and 0.0006 gives 1. The limit of 1e10 seconds
    // gives 1e13, well within int64_t.
    advanceMs = static_cast<int64_t>(std::llround(s.get<double>() * 1000.0));
  }
  // This must stay the last check, because it already changes the plan when it passes. It also has
  // to run before the adding below: {"clear":true,"fault":"*=close"} then leaves just the new
  // fault. The value false is refused, not ignored.
  if (c.contains("clear")) {
    const json& k = c["clear"];
    if (k.is_boolean() && k.get<bool>()) {
      faults.Clear();
    } else if (k.is_string() && IsFaultTarget(k.get<std::string>())) {
      faults.Clear(k.get<std::string>());
    } else {
      result.error = "\"clear\" must be true or an operation's name";
      return result;
    }
  }
  for (auto& [targetURI, fault] : toAdd) faults.Add(targetURI, std::move(fault));
  clock.Advance(advanceMs);
  result.ok = true;
  result.nowMs = clock.NowMs();
  return result;
}

}  // namespace hopsa::portalsim
