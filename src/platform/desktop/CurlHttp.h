#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "engine/Services.h"

namespace hopsa {

// HTTP POST for the desktop on libcurl's multi interface, run by one worker
// thread of its own so that no transfer work ever lands in a frame:
//  - Post (main thread) only queues the request and wakes the worker;
//  - the worker sets transfers up, resolves, connects, does the TLS
//    handshake (loading the CA store once and keeping it), sends and
//    receives, and parks each finished answer the moment it is complete;
//  - Poll (main thread, once per frame) takes the parked answers under a
//    lock and calls their call-backs, in the order the transfers finished.
// So a Poll costs a lock and a swap, and an answer is delivered by the first
// Poll after its transfer ended. Connections (and TLS sessions) are kept
// and reused for the next request to the same host.
//
// TLS peers are always verified. A CA file for a local test certificate can
// be given to the constructor or through the environment variable
// HOPSA_CA_FILE; without one the system's CA store is used.
//
// A connection that stops making progress is ended by the transport itself
// (the service client sets no time-out of its own): connecting may take
// 10 s, and a transfer that moves less than 1 byte/s for 30 s (a server that
// never answers, an answer that stalls) is given up. Both end as transport
// errors. Limits changes the figures (tests).
//
// What a finished transfer reports:
//  - no HTTP answer (refused, name lookup, TLS failure, time-out, stall) or
//    an answer longer than request.maxResponseBytes: transportError true,
//    `error` is curl's description ("response too large" for the latter),
//    body empty, `status` whatever status line arrived before the failure
//    (usually 0);
//  - any HTTP answer, 500 included: transportError false, `status` the code,
//    `body` the answer; `error` is the status line ("HTTP/1.1 500 Internal
//    Server Error") when the code is 400 or more, empty otherwise.
class CurlHttp : public IHttp {
 public:
  struct Limits {
    long connectTimeoutMs = 10000;
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 30;
  };

  explicit CurlHttp(std::string caFile = "");
  CurlHttp(std::string caFile, Limits limits);
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  void Post(HttpRequest request, std::function<void(HttpResponse)> done) override;
  void Poll() override;
  size_t InFlight() const override;

  // Blocks until every transfer has been delivered or `maxSeconds` passed;
  // true when nothing is left. For tests and tools, never the frame loop.
  bool WaitForAll(double maxSeconds);
  // Blocks until a finished transfer waits for the next Poll (true), nothing
  // is in flight or `maxSeconds` passed (false). Delivers nothing itself: a
  // loop that steps frames uses it instead of spinning.
  bool WaitForFinished(double maxSeconds);

  const std::string& caFile() const { return caFile_; }

 private:
  struct Transfer;
  struct Queued {
    HttpRequest request;
    std::function<void(HttpResponse)> done;
  };
  struct Finished {
    std::function<void(HttpResponse)> done;
    HttpResponse response;
  };

  void Run();  // the worker
  void Start(Queued queued, std::vector<Finished>& failed);
  void Collect(std::vector<Finished>& finished);
  void Park(std::vector<Finished>& finished);
  void Deliver(std::vector<Finished>& finished);

  std::string caFile_;
  Limits limits_;
  CURLM* multi_ = nullptr;
  CURLSH* share_ = nullptr;

  // Shared between the main thread and the worker, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable parked_;  // signalled when finished_ grows
  std::vector<Queued> incoming_;    // posted, not yet taken by the worker
  std::vector<Finished> finished_;  // finished, not yet delivered
  bool stopping_ = false;

  size_t inFlight_ = 0;  // main thread only: posted and not yet delivered
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;  // worker only
  std::thread worker_;
};

}  // namespace hopsa
