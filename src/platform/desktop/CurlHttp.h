#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "engine/Services.h"

namespace hopsa {

// HTTP POST for the desktop on libcurl's multi interface, without threads of
// our own: Post only queues a transfer, Poll (once per frame) lets curl move
// every transfer on without waiting and hands finished ones to their
// call-backs on the calling thread.
//
// TLS peers are always verified. A CA file for a local test certificate can
// be given to the constructor or through the environment variable
// HOPSA_CA_FILE; without one the system's CA store is used.
//
// What a finished transfer reports:
//  - no HTTP answer (refused, name lookup, TLS failure, time-out) or an answer
//    longer than request.maxResponseBytes: transportError true, `error` is
//    curl's description ("response too large" for the latter), body empty,
//    `status` whatever status line arrived before the failure (usually 0);
//  - any HTTP answer, 500 included: transportError false, `status` the code,
//    `body` the answer; `error` is the status line ("HTTP/1.1 500 Internal
//    Server Error") when the code is 400 or more, empty otherwise.
class CurlHttp : public IHttp {
 public:
  explicit CurlHttp(std::string caFile = "");
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  void Post(HttpRequest request, std::function<void(HttpResponse)> done) override;
  void Poll() override;
  size_t InFlight() const override;

  // Blocks until every transfer has been delivered or `maxSeconds` passed;
  // true when nothing is left. For tests and tools, never the frame loop.
  bool WaitForAll(double maxSeconds);

  const std::string& caFile() const { return caFile_; }

 private:
  struct Transfer;
  struct Finished {
    std::function<void(HttpResponse)> done;
    HttpResponse response;
  };
  void FailLater(std::function<void(HttpResponse)> done, std::string why);
  void Deliver(std::vector<Finished>& finished);

  std::string caFile_;
  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
  std::vector<Finished> failedToStart_;  // delivered by the next Poll, never from Post
};

}  // namespace hopsa
