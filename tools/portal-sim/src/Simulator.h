// The local portal: the JSON service on HTTPS (and again on plain HTTP, for a
// browser page served from the same origin), the control endpoint on HTTPS,
// the browser build's files and the portal page on HTTP. Both listen on
// 127.0.0.1 only and each has its own pool of 128 connection workers;
// connections beyond that wait for a free worker. A connection that has not
// delivered a request head within kHeaderDeadline is closed (ConnectionWatch),
// and a request whose Host is not 127.0.0.1 or localhost with this port is
// refused (403), which shuts out pages of other sites rebound to loopback.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Administration.h"
#include "ConnectionWatch.h"
#include "FaultPlan.h"
#include "PasswordHasher.h"
#include "PortalService.h"
#include "PortalStore.h"
#include "Recorder.h"
#include "SimClock.h"
#include "SimulatorOptions.h"
#include "WebRoot.h"

namespace httplib {
class Server;
class SSLServer;
struct Request;
struct Response;
class ThreadPool;
class ContentReader;
}  // namespace httplib

namespace hopsa::portalsim {

inline constexpr size_t kMaxRequestBytes = 1u << 20;
inline constexpr size_t kConnectionWorkers = 128;  // per port
inline constexpr std::chrono::milliseconds kHeaderDeadline{3000};

struct Endpoints {
  int httpsPort = 0;
  int httpPort = 0;
  std::filesystem::path caFile;  // absolute
  std::string controlKey;
  std::optional<DemoLogin> demoLogin;
};

class Simulator {
 public:
  // Settles the data folder, certificates, database and administration.
  // Throws std::runtime_error with a message for the user.
  explicit Simulator(SimulatorOptions options);
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;
  ~Simulator();

  // Binds both ports on 127.0.0.1, calls `announce` while nothing is served
  // yet, then serves in background threads. Throws std::runtime_error.
  void Start(const std::function<void(const Endpoints&)>& announce = {});
  // Stops serving; waits for running requests (a delay fault is cut short).
  void Stop();

  const Endpoints& endpoints() const { return endpoints_; }
  PortalStore& store() { return *store_; }
  PasswordHasher& hasher() { return *hasher_; }
  SimClock& clock() { return clock_; }
  FaultPlan& faults() { return faults_; }

 private:
  // The whole request body, or absent after answering 413 or 400.
  static std::optional<std::string> ReadBody(const httplib::ContentReader& reader, httplib::Response& res);
  void ServeService(const httplib::Request& req, const std::string& requestBody, httplib::Response& res);
  void ServeControl(const httplib::Request& req, const std::string& requestBody, httplib::Response& res);
  void ServeWeb(const httplib::Request& req, httplib::Response& res);
  void ServeVisit(const httplib::Request& req, httplib::Response& res);
  void ServePageConfig(httplib::Response& res);
  bool HasControlKey(const httplib::Request& req) const;
  void Configure(httplib::Server& server, httplib::ThreadPool& pool);
  // Waits up to ms; false when the simulator stops first.
  bool Sleep(int ms);

  SimulatorOptions options_;
  Setup setup_;
  SimClock clock_;
  FaultPlan faults_;
  std::unique_ptr<PasswordHasher> hasher_;
  std::unique_ptr<PortalStore> store_;
  std::unique_ptr<PortalService> service_;
  std::unique_ptr<Recorder> recorder_;
  std::optional<WebRoot> web_;
  GzipCache gzipCache_;
  Endpoints endpoints_;
  std::filesystem::path serverCert_;
  std::filesystem::path serverKey_;

  std::unique_ptr<httplib::ThreadPool> httpsPool_;
  std::unique_ptr<httplib::ThreadPool> httpPool_;
  ConnectionWatch watch_{kHeaderDeadline};
  std::unique_ptr<httplib::SSLServer> https_;
  std::unique_ptr<httplib::Server> http_;
  std::thread httpsThread_;
  std::thread httpThread_;
  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
  bool started_ = false;
};

}  // namespace hopsa::portalsim
