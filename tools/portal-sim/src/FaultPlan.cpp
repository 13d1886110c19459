/*
 * Reads faults from text and keeps them in one queue per operation. ParseFault and
 * ParseAnswerOption only build a ParsedFault and leave the plan alone; the caller passes the
 * result to Add, and Take then hands out the front fault and counts it down. Names are checked
 * against the operation table while parsing, not in Add. The plan's methods lock one mutex, so
 * threads can take faults while others add or clear them.
 */
#include "FaultPlan.h"

#include <charconv>

#include "Envelope.h"

namespace hopsa::portalsim {
namespace {

bool ToInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  // The whole text must be a number: "12x" stops early and fails, as do a leading space, a plus
  // sign and a value too large for int. A minus sign is accepted, so callers check the range
  // themselves.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits "X@COUNT" into X and COUNT when the part after the last '@' is a
// count; fills `error` when it looks like one but is not valid.
bool SplitCount(std::string_view& text, int& count, std::string& error) {
  size_t at = text.rfind('@');
  // Without an '@' `count` keeps the caller's value, which is how "until cleared" stays -1.
  if (at == std::string_view::npos) return true;
  std::string_view tail = text.substr(at + 1);
  if (!ToInt(tail, count) || count < 1) {
    error = "the count after '@' must be a whole number of 1 or more";
    return false;
  }
  // The text is cut only after the count has proved valid: "status:500@2" becomes "status:500"
  // with count 2.
  text = text.substr(0, at);
  return true;
}

}  // namespace

bool RunsOperation(FaultKind kind) {
  return kind == FaultKind::Delay || kind == FaultKind::Cut || kind == FaultKind::Drop;
}

const char* FaultKindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::Status: return "status";
    case FaultKind::Delay: return "delay";
    case FaultKind::Close: return "close";
    case FaultKind::Cut: return "cut";
    case FaultKind::Drop: return "drop";
    case FaultKind::NotJson: return "notjson";
    case FaultKind::NoBodies: return "nobodies";
    case FaultKind::NoData: return "nodata";
    case FaultKind::Answer: return "answer";
  }
  return "?";
}

bool IsFaultTarget(std::string_view targetURI) { return targetURI == "*" || FindOperation(targetURI); }

ParsedFault ParseFault(std::string_view text) {
  ParsedFault parsed;
  // Splits at the first '='. For "getStatus=status:500@2" the operation is "getStatus" and the
  // rest "status:500@2"; the count comes off next, leaving kind "status" and value "500".
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    parsed.error = "a fault is OPERATION=KIND[:VALUE][@COUNT]";
    return parsed;
  }
  parsed.targetURI = std::string(text.substr(0, eq));
  if (!IsFaultTarget(parsed.targetURI)) {
    parsed.error = "unknown operation \"" + parsed.targetURI + "\"";
    return parsed;
  }
  std::string_view rest = text.substr(eq + 1);
  Fault fault;
  int count = -1;
  // Here any '@' must be followed by a count, so "close@" and "close@x" are refused.
  if (!SplitCount(rest, count, parsed.error)) return parsed;
  fault.remaining = count;
  std::string_view kind = rest.substr(0, rest.find(':'));
  std::string_view value = kind.size() < rest.size() ? rest.substr(kind.size() + 1) : std::string_view();
  // Kept apart from `value`, which is empty both for "close" and for "close:". Only the first is
  // accepted.
  bool hasValue = kind.size() < rest.size();
  static const std::pair<std::string_view, FaultKind> plain[] = {
      {"close", FaultKind::Close},       {"cut", FaultKind::Cut},         {"drop", FaultKind::Drop},
      {"notjson", FaultKind::NotJson},   {"nobodies", FaultKind::NoBodies}, {"nodata", FaultKind::NoData}};
  if (kind == "status" || kind == "delay") {
    fault.kind = kind == "status" ? FaultKind::Status : FaultKind::Delay;
    int lo = kind == "status" ? 200 : 0;
    int hi = kind == "status" ? 599 : 600000;
    // A missing value, a malformed one and one out of range all give the same message with the
    // limits. Both limits are allowed values.
    if (!hasValue || !ToInt(value, fault.value) || fault.value < lo || fault.value > hi) {
      parsed.error = std::string(kind) + " needs a value from " + std::to_string(lo) + " to " + std::to_string(hi);
      return parsed;
    }
    parsed.fault = fault;
    return parsed;
  }
  for (const auto& [name, k] : plain) {
    if (kind == name) {
      if (hasValue) {
        parsed.error = std::string(kind) + " takes no value";
        return parsed;
      }
      fault.kind = k;
      parsed.fault = fault;
      return parsed;
    }
  }
  parsed.error = "unknown fault \"" + std::string(kind) +
                 "\" (status:N, delay:MS, close, cut, drop, notjson, nobodies, nodata)";
  return parsed;
}

ParsedFault ParseAnswerOption(std::string_view text, std::string& fileName) {
  ParsedFault parsed;
  size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq + 1 == text.size()) {
    parsed.error = "a scripted answer is OPERATION=FILE[@COUNT]";
    return parsed;
  }
  parsed.targetURI = std::string(text.substr(0, eq));
  if (!IsFaultTarget(parsed.targetURI)) {
    parsed.error = "unknown operation \"" + parsed.targetURI + "\"";
    return parsed;
  }
  std::string_view file = text.substr(eq + 1);
  Fault fault;
  fault.kind = FaultKind::Answer;
  size_t at = file.rfind('@');
  if (at != std::string_view::npos && at + 1 < file.size() &&
      file.substr(at + 1).find_first_not_of("0123456789") == std::string_view::npos) {
    if (!SplitCount(file, fault.remaining, parsed.error)) return parsed;
  }
  fileName = std::string(file);
  parsed.fault = fault;
  return parsed;
}

void FaultPlan::Add(const std::string& targetURI, Fault fault) {
  std::lock_guard lock(mutex_);
  queues_[targetURI].push_back(std::move(fault));
}

std::optional<Fault> FaultPlan::Take(const std::string& targetURI) {
  std::lock_guard lock(mutex_);
  // The operation's own queue goes first; "*" is used only when that one is missing or used up.
  for (const std::string& key : {targetURI, std::string("*")}) {
    auto it = queues_.find(key);
    // A queue whose last fault was taken stays in the map, so an empty one has to be skipped too.
    if (it == queues_.end() || it->second.empty()) continue;
    Fault& front = it->second.front();
    // Copied before the countdown, as pop_front destroys the element that `front` refers to. The
    // copy's `remaining` therefore still includes this answer.
    Fault taken = front;
    // With a count of 2, the first call leaves 1 and the second reaches 0 and removes the fault. A
    // fault with -1 is never counted down: it stays in front and holds back those queued behind it
    // until a Clear.
    if (front.remaining > 0 && --front.remaining == 0) it->second.pop_front();
    return taken;
  }
  return std::nullopt;
}

void FaultPlan::Clear() {
  std::lock_guard lock(mutex_);
  queues_.clear();
}

void FaultPlan::Clear(const std::string& targetURI) {
  std::lock_guard lock(mutex_);
  // Given "*", this removes only the faults queued under "*"; those of single operations stay. A
  // name without a queue is no error.
  queues_.erase(targetURI);
}

}  // namespace hopsa::portalsim
