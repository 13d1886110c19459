// Faults and scripted answers, per operation (by targetURI), for tests.
//
// A fault is written KIND[:VALUE][@COUNT]:
//   status:N   answer with HTTP status N (200..599) and a short text
//   delay:MS   carry out the operation, answer MS milliseconds late
//   close      close the connection without an answer
//   cut        a body cut in the middle, its declared length matching what is
//              sent: the client reads an unreadable body
//   drop       declare the whole body, send half of it, close the connection:
//              a transport failure
//   notjson    a body that is not JSON
//   nobodies   {"version":3,"headers":[],"bodies":[]}
//   nodata     {"version":3,"headers":[],"bodies":[{"data":[]}]}
// A scripted answer is a raw body sent verbatim. @COUNT limits either to the
// next COUNT answers of that operation; without it, it lasts until cleared.
// Faults of one operation queue up in the order they were given; the
// operation "*" stands for every operation that has none of its own.
// delay, cut and drop carry the operation out; every other fault and a
// scripted answer replace it, so nothing changes on the server.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace hopsa::portalsim {

enum class FaultKind { Status, Delay, Close, Cut, Drop, NotJson, NoBodies, NoData, Answer };

struct Fault {
  FaultKind kind = FaultKind::Status;
  int value = 0;          // the status code or the delay in milliseconds
  std::string body;       // a scripted answer's raw body
  int remaining = -1;     // answers left; -1: until cleared
};

// Whether the operation still runs when this fault is applied.
bool RunsOperation(FaultKind kind);
const char* FaultKindName(FaultKind kind);

struct ParsedFault {
  std::string targetURI;
  std::optional<Fault> fault;  // absent when refused
  std::string error;
};

// "getStatus=status:500@2"
ParsedFault ParseFault(std::string_view text);
// "createToken=FILE@K" for --answer: the file name and count; the body is
// left for the caller to read.
ParsedFault ParseAnswerOption(std::string_view text, std::string& fileName);
// Whether the name is an operation's targetURI or "*".
bool IsFaultTarget(std::string_view targetURI);

class FaultPlan {
 public:
  void Add(const std::string& targetURI, Fault fault);
  // The fault to apply to the next answer of this operation, if any.
  std::optional<Fault> Take(const std::string& targetURI);
  void Clear();
  void Clear(const std::string& targetURI);

 private:
  std::mutex mutex_;
  std::map<std::string, std::deque<Fault>> queues_;
};

}  // namespace hopsa::portalsim
