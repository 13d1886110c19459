// --record FILE.jsonl: one JSON object per request, in the order the answers
// were sent:
//   {"t":MS,"service":S,"targetURI":OP,"request":RAW,"status":N,"response":RAW}
// `t` is the simulator's clock when the request arrived (milliseconds since
// 1970), `request` and `response` are the raw bodies as texts. The value of
// every "password" member of a request is replaced by "***"; such a record
// says so with "redacted":["password"]. A fault adds "fault":KIND, and
// `response` is then what was really sent ("" when nothing was).
#pragma once

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace hopsa::portalsim {

struct Exchange {
  int64_t t = 0;
  std::string_view service;
  std::string_view targetURI;
  std::string_view request;
  int status = 0;
  std::string_view response;
  std::string_view fault;  // "" when no fault was applied
};

// The record line for one exchange (without the line feed).
std::string RecordLine(const Exchange& exchange);

class Recorder {
 public:
  // Appends to the file; throws std::runtime_error if it cannot be opened.
  explicit Recorder(const std::string& path);
  void Write(const Exchange& exchange);

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

}  // namespace hopsa::portalsim
