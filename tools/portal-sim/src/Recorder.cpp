#include "Recorder.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "JsonText.h"

namespace hopsa::portalsim {

std::string RecordLine(const Exchange& e) {
  MaskedText masked = MaskPasswordValues(e.request);
  nlohmann::ordered_json line;
  line["t"] = e.t;
  line["service"] = e.service;
  line["targetURI"] = e.targetURI;
  line["request"] = masked.text;
  line["status"] = e.status;
  line["response"] = e.response;
  if (masked.changed) line["redacted"] = nlohmann::ordered_json::array({"password"});
  if (!e.fault.empty()) line["fault"] = e.fault;
  // Bodies that are not valid UTF-8 are recorded with U+FFFD in place of the
  // broken bytes: a record line is always valid JSON.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// The records hold live session tokens: the file is the owner's alone.
const std::string& CreatePrivate(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  return path;
}

}  // namespace

Recorder::Recorder(const std::string& path) : out_(CreatePrivate(path), std::ios::app | std::ios::binary) {
  if (!out_) throw std::runtime_error("cannot open the record file " + path);
}

void Recorder::Write(const Exchange& exchange) {
  std::string line = RecordLine(exchange);
  std::lock_guard lock(mutex_);
  out_ << line << '\n';
  out_.flush();
}

}  // namespace hopsa::portalsim
