#include "Simulator.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "Certificates.h"
#include "ControlCommands.h"
#include "DataFolder.h"
#include "Envelope.h"

namespace hopsa::portalsim {
namespace {

namespace fs = std::filesystem;

// Hands a server's connections to the pool the simulator keeps for it: each
// port has its own, so slow clients on one port cannot take the other's
// workers. The simulator shuts the pools down once the servers have stopped.
class PoolQueue : public httplib::TaskQueue {
 public:
  explicit PoolQueue(httplib::ThreadPool& pool) : pool_(pool) {}
  void enqueue(std::function<void()> fn) override { pool_.enqueue(std::move(fn)); }
  void shutdown() override {}

 private:
  httplib::ThreadPool& pool_;
};

// The library listens with a backlog of 5: a burst of new clients would see
// refused or retried connections. Listening again on the bound socket raises
// the backlog.
template <class Base>
class Listener : public Base {
 public:
  using Base::Base;
  void RaiseBacklog() {
    // The socket is a protected member of the library's server, hence the derived class. It is
    // INVALID_SOCKET until a bind succeeds, so a call before binding does nothing.
    socket_t sock = this->svr_sock_;
    if (sock != INVALID_SOCKET) ::listen(sock, 256);
  }
};

// "application/json", in any case, optionally with parameters such as
// "; charset=utf-8".
bool IsJsonContentType(const std::string& value) {
  // Without a ';' find() gives npos and substr() takes the whole value. " Application/JSON ;
  // charset=utf-8" becomes " Application/JSON " here, loses its blanks at both ends, and matches
  // once it is in lower case.
  std::string type = value.substr(0, value.find(';'));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
  size_t start = type.find_first_not_of(" \t");
  // An empty type gives npos, and substr(npos) would throw std::out_of_range.
  type = start == std::string::npos ? "" : type.substr(start);
  // std::tolower is undefined for negative values other than EOF, so the bytes go in as unsigned
  // char.
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type == "application/json";
}

// Ports lie in the address in network byte order, so ntohs turns them into plain numbers. Other
// families, such as Unix sockets, give -1, which no TCP port equals.
int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// The socket of the connection that carried `req`. For TLS the session knows
// it; for plain HTTP it is the socket whose two ends are the request's.
int SocketOf(const httplib::Request& req) {
  if (req.ssl) return SSL_get_fd(req.ssl);
  // Linux lists each open descriptor of the process here as an entry named by its number. The scan
  // goes through them until one socket fits the request.
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(entry->d_name, &end, 10);
    // Skips "." and "..", from which strtol reads no digits.
    if (end == entry->d_name || *end != '\0') continue;
    sockaddr_storage local{}, peer{};
    socklen_t localSize = sizeof local, peerSize = sizeof peer;
    // Fails for descriptors that are no sockets, such as files and pipes.
    if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
    // Fails for the listening sockets, which have no peer.
    if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
    // Both ends must match: the local port alone is shared by all connections to that server. The
    // client's end of the same connection, were it in this process, has the two ports swapped and
    // does not match.
    if (PortOf(local) == req.local_port && PortOf(peer) == req.remote_port) {
      found = static_cast<int>(fd);
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// A request's Host must name this server as the game and the page reach it:
// 127.0.0.1 or localhost, with this port if a port is given. Any other name
// is a page of another site whose name was rebound to 127.0.0.1, and is
// refused before it reaches the service or the web files.
bool IsOwnHost(const std::string& host, int port) {
  // With port 8080, "LocalHost:8080" and "localhost" pass, while "localhost:", "localhost:8081"
  // and an empty Host are refused. The last colon splits the text, so "[::1]:8080" yields the name
  // "[::1]" and is refused too.
  std::string name = host;
  const size_t colon = host.rfind(':');
  if (colon != std::string::npos) {
    name = host.substr(0, colon);
    const std::string digits = host.substr(colon + 1);
    // At most five digits, so std::stoi below cannot throw: the largest value is 99999.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    if (std::stoi(digits) != port) return false;
  }
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "127.0.0.1" || name == "localhost";
}

// Supplies the words for the bodies the error handler makes up, such as "404 Not Found".
const char* Reason(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

const char* const kPortalPage = R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Hopsa local portal</title></head>
<body style="font-family: sans-serif; max-width: 40em; margin: 2em auto">
<h1>Hopsa local portal</h1>
<p>This is the local stand-in for the children's portal, made by
<code>hopsa-portal-sim</code>. It answers the portal's JSON service at
<code>/rest/{Service}/amfJson</code> on its HTTPS port and on this port.</p>
<p>Accounts are made on the command line of the machine it runs on:
<code>hopsa-portal-sim --demo</code> makes a demo account and prints its login;
<code>hopsa-portal-sim admin --user NAME</code> makes another (the password is read
from standard input).</p>
</body></html>
)";

}  // namespace

// The order matters: libsodium must be initialised before the hasher uses it, and the setup must
// be resolved before the data folder and database path are read from it. Any failure throws, so a
// constructed simulator has its store, hasher and service.
Simulator::Simulator(SimulatorOptions options) : options_(std::move(options)) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  setup_ = ResolveSetup(options_);
  // Checked before the certificates and the database are touched, and it makes the dereference of
  // planck further down valid.
  if (!setup_.planck) {
    throw std::runtime_error("no signature constant: give --planck N or a configuration file with \"planck\"");
  }
  CertificateFiles certificates = EnsureCertificates(setup_.dataFolder);
  endpoints_.caFile = certificates.caCert;
  serverCert_ = certificates.serverCert;
  serverKey_ = certificates.serverKey;
  hasher_ = std::make_unique<PasswordHasher>(options_.hashCost);
  store_ = std::make_unique<PortalStore>(setup_.dbPath);
  endpoints_.demoLogin = Administer(options_, setup_, *store_, *hasher_);
  // The service keeps references to the store, the hasher and the clock, so these must outlive it.
  // The idle time goes from seconds to milliseconds: 1800 becomes 1800000, and 0 stays 0, which
  // means tokens never expire.
  service_ = std::make_unique<PortalService>(*store_, *hasher_, clock_,
                                             ServiceSettings{*setup_.planck, options_.tokenIdleSeconds * 1000});
  if (options_.recordPath) recorder_ = std::make_unique<Recorder>(options_.recordPath->string());
  if (options_.webDir) web_.emplace(*options_.webDir);
  for (const auto& [targetURI, fault] : options_.faults) faults_.Add(targetURI, fault);
  // Each simulator object gets a new random key of 32 hexadecimal digits; HasControlKey() compares
  // requests with it.
  endpoints_.controlKey = NewToken();
}

// The threads must be joined before the members go: destroying a std::thread that is still
// joinable ends the process.
Simulator::~Simulator() { Stop(); }

// Applies the settings and handlers both servers share. Start() calls it before binding, because
// the socket options take effect when the socket is made. The pool is captured by reference and
// must live until the server has stopped.
void Simulator::Configure(httplib::Server& server, httplib::ThreadPool& pool) {
  server.set_payload_max_length(kMaxRequestBytes);
  // Headers and body go out in separate writes: without this, the body waits
  // for the client's delayed acknowledgement (some 40 ms a request).
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  // Shorter than the header deadline, so an idle kept-alive connection is
  // closed by the library itself rather than cut by the watch.
  server.set_keep_alive_timeout(2);
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);
  // Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, which
  // would let a second simulator share the port instead of failing to start.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // The library owns and deletes the PoolQueue it gets here; the pool behind it stays with the
  // simulator.
  server.new_task_queue = [&pool] { return new PoolQueue(pool); };
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // Comes before the Host check so that refused requests are announced to the watch as well; the
    // logger below reports the end under the same pair of ports.
    watch_.RequestStarted(req.local_port, req.remote_port);
    if (IsOwnHost(req.get_header_value("Host"), req.local_port)) return httplib::Server::HandlerResponse::Unhandled;
    res.status = 403;
    // The request's body has not been read at this point, so the client is told not to send
    // another request on this connection.
    res.set_header("Connection", "close");
    res.set_content("the Host header must name 127.0.0.1 or localhost and this port\n", "text/plain; charset=utf-8");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_logger([this](const httplib::Request& req, const httplib::Response&) {
    watch_.RequestEnded(req.local_port, req.remote_port);
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown";
    try {
      // Rethrowing a null exception_ptr is undefined. An exception not derived from std::exception
      // leaves the text at "unknown". The details go to stderr only; the client gets a fixed text.
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::fprintf(stderr, "hopsa-portal-sim: internal error: %s\n", what.c_str());
    res.status = 500;
    res.set_content("internal error\n", "text/plain; charset=utf-8");
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // Fills in only answers without content, so the texts the handlers set themselves stay as they
    // are.
    if (res.body.empty() && !res.content_provider_) {
      res.set_content(std::to_string(res.status) + " " + Reason(res.status) + "\n", "text/plain; charset=utf-8");
    }
  });
  server.Post(R"(/rest/([^/]+)/amfJson)", [this](const httplib::Request& req, httplib::Response& res,
                                                 const httplib::ContentReader& reader) {
    if (std::optional<std::string> body = ReadBody(reader, res)) ServeService(req, *body, res);
  });
}

// Gives the whole body, or nothing after having set the error answer in `res`; a caller that gets
// nothing must leave `res` alone.
std::optional<std::string> Simulator::ReadBody(const httplib::ContentReader& reader, httplib::Response& res) {
  // The library limits bodies with a declared length; this limits chunked
  // ones too, without holding more than the limit.
  std::string body;
  bool tooLarge = false;
  bool complete = reader([&](const char* data, size_t length) {
    // Tested before appending, so the buffer never passes the limit. A body of exactly
    // kMaxRequestBytes is still accepted. Returning false makes the reader stop and report
    // failure.
    if (body.size() + length > kMaxRequestBytes) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (complete) return body;
  // The status is already 413 when the library itself refused a declared length; the local flag
  // covers bodies that grew too large while being read. Any other failure is a 400.
  res.status = tooLarge || res.status == 413 ? 413 : 400;
  // The rest of the body may still be unread on the connection, so it cannot carry a next request.
  res.set_header("Connection", "close");
  res.set_content(res.status == 413 ? "request body larger than 1 MiB\n" : "the request body cannot be read\n",
                  "text/plain; charset=utf-8");
  return std::nullopt;
}

// Sets up pools, servers and routes, binds both ports, announces them and only then starts the
// listening threads. A client that connects right after the announcement waits in the backlog
// until the loops accept it. Throws when the certificate cannot be loaded or a port cannot be
// bound.
void Simulator::Start(const std::function<void(const Endpoints&)>& announce) {
  if (started_) return;
  // A client that goes away mid-answer must not end the process.
  ::signal(SIGPIPE, SIG_IGN);
  httpsPool_ = std::make_unique<httplib::ThreadPool>(kConnectionWorkers);
  httpPool_ = std::make_unique<httplib::ThreadPool>(kConnectionWorkers);
  auto https = std::make_unique<Listener<httplib::SSLServer>>(serverCert_.c_str(), serverKey_.c_str());
  auto http = std::make_unique<Listener<httplib::Server>>();
  // Moving the owning pointers into the members does not move the servers, so these references
  // stay valid. They keep the Listener type, which RaiseBacklog() needs once the ports are bound.
  Listener<httplib::SSLServer>& httpsListener = *https;
  Listener<httplib::Server>& httpListener = *http;
  https_ = std::move(https);
  http_ = std::move(http);
  if (!https_->is_valid()) throw std::runtime_error("cannot load the server certificate " + serverCert_.string());
  Configure(*https_, *httpsPool_);
  Configure(*http_, *httpPool_);
  https_->Post("/control", [this](const httplib::Request& req, httplib::Response& res,
                                  const httplib::ContentReader& reader) {
    if (std::optional<std::string> body = ReadBody(reader, res)) ServeControl(req, *body, res);
  });
  // The cast gives both list elements the same pointer type, without which the braced list has no
  // common type.
  for (httplib::Server* server : {static_cast<httplib::Server*>(https_.get()), http_.get()}) {
    server->Get("/visit", [this](const httplib::Request& req, httplib::Response& res) { ServeVisit(req, res); });
  }
  // The library tries GET routes in the order of registration, so this one and /visit must come
  // before the pattern below that matches every path.
  http_->Get("/portal-config.json", [this](const httplib::Request&, httplib::Response& res) { ServePageConfig(res); });
  http_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { ServeWeb(req, res); });

  auto bind = [](httplib::Server& server, int port, const char* what) {
    // Port 0 lets the system choose a free port, and the chosen number is returned. bind_to_port()
    // only says yes or no, so its failure is turned into -1 to share the check below.
    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
      throw std::runtime_error(std::string("cannot listen on 127.0.0.1:") + std::to_string(port) + " (" + what +
                               "): is the port in use?");
    }
    return bound;
  };
  endpoints_.httpsPort = bind(*https_, options_.httpsPort, "HTTPS");
  endpoints_.httpPort = bind(*http_, options_.httpPort, "HTTP");
  httpsListener.RaiseBacklog();
  httpListener.RaiseBacklog();
  // Needs the real port numbers, which for a requested port 0 are known only after binding.
  watch_.Start({endpoints_.httpsPort, endpoints_.httpPort});
  if (announce) announce(endpoints_);

  // Set after everything above that can throw, so Stop() after a failed start does not try to stop
  // loops that never ran.
  started_ = true;
  httpsThread_ = std::thread([this] { https_->listen_after_bind(); });
  httpThread_ = std::thread([this] { http_->listen_after_bind(); });
  // Until both loops run, a stop would not reach them.
  for (int i = 0; i < 5000 && !(https_->is_running() && http_->is_running()); ++i) {
    // At most 5000 rounds of a millisecond or a little more, so Start() returns after some seconds
    // even if a loop never comes up.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The order matters: first wake the delayed answers, so their workers can finish, then stop and
// join the listening loops, then end the watch and the pools. No new connection can reach a pool
// once its loop has been joined.
void Simulator::Stop() {
  {
    // The flag changes under the lock, so a worker in Sleep() cannot miss the signal between
    // testing the flag and starting to wait.
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopSignal_.notify_all();
  if (started_) {
    started_ = false;
    https_->stop();
    http_->stop();
    if (httpsThread_.joinable()) httpsThread_.join();
    if (httpThread_.joinable()) httpThread_.join();
  }
  watch_.Stop();
  // Also after a failed start: the workers must end before their pool goes.
  for (auto* pool : {&httpsPool_, &httpPool_}) {
    // Null when Start() never got as far as making the pool, or when an earlier Stop() has already
    // released it.
    if (*pool) {
      (*pool)->shutdown();
      pool->reset();
    }
  }
}

// True when the full time went by, false when Stop() cut it short: Sleep(3000) with a stop after
// 200 ms returns false at about 200 ms.
bool Simulator::Sleep(int ms) {
  std::unique_lock lock(stopMutex_);
  return !stopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

// Answers one service request and records what was sent. The checks run in the order service name,
// content type, envelope; a request refused by one of them uses up no fault, since the fault is
// taken only after the envelope was read.
void Simulator::ServeService(const httplib::Request& req, const std::string& requestBody, httplib::Response& res) {
  const std::string service = req.matches[1];
  Exchange exchange;
  // Read before the operation and any simulated delay, so neither shifts the recorded time.
  exchange.t = clock_.NowMs();
  exchange.service = service;
  exchange.request = requestBody;
  // Exchange holds only views, so the strings behind it live in this function until the record is
  // written.
  std::string targetURI;
  std::string sent;  // what the answer's body really is
  auto answer = [&](int status, std::string body, const char* type) {
    res.status = status;
    sent = std::move(body);
    res.set_content(sent, type);
    exchange.status = status;
  };
  auto text = [&](int status, std::string body) { answer(status, std::move(body) + "\n", "text/plain; charset=utf-8"); };

  std::optional<Fault> fault;
  if (!IsService(service)) {
    text(404, "unknown service \"" + service + "\"");
  } else if (!IsJsonContentType(req.get_header_value("Content-Type"))) {
    text(400, "Content-Type must be application/json");
  } else {
    EnvelopeReading reading = ReadEnvelope(service, requestBody);
    // Copied even when the envelope is refused, so that the record shows whatever operation name
    // the reading gives.
    targetURI = reading.targetURI;
    if (!reading.request) {
      text(400, reading.error);
    } else {
      fault = faults_.Take(targetURI);
      std::string body;
      bool failed = false;
      // For the kinds where RunsOperation() is true, the store is changed as in a normal request
      // even though the client may get a spoiled answer or none. For the others the operation does
      // not run and `body` stays empty.
      if (!fault || RunsOperation(fault->kind)) {
        try {
          body = WriteAnswer(service_->Answer(*reading.request));
        } catch (const std::exception& e) {
          std::fprintf(stderr, "hopsa-portal-sim: internal error in %s: %s\n", targetURI.c_str(), e.what());
          text(500, "internal error");
          failed = true;
        }
      }
      // Nothing left to do after a failed operation: the 500 is already set and takes the place of
      // any fault's answer.
      if (failed) {
      } else if (!fault) {
        answer(200, std::move(body), "application/json");
      } else {
        switch (fault->kind) {
          case FaultKind::Status:
            text(fault->value, "simulated fault: HTTP " + std::to_string(fault->value));
            break;
          case FaultKind::Delay:
            // Occupies a worker of this port's pool for the whole delay. A stop ends the wait
            // early, and the answer is then given at once.
            Sleep(fault->value);
            answer(200, std::move(body), "application/json");
            break;
          case FaultKind::Close: {
            int fd = SocketOf(req);
            // shutdown() ends the connection but leaves the descriptor open, because the library
            // owns it and closes it later. Closing it here could let another connection reuse the
            // number before that.
            if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
            res.status = 500;  // never arrives: the connection is gone
            // Status 0 and the still empty `sent` say in the record that no answer went out.
            exchange.status = 0;
            break;
          }
          case FaultKind::Cut:
            // The declared length is that of the half, so the HTTP answer is complete and only its
            // JSON is broken: a body of 101 bytes is sent as 50 with length 50.
            answer(200, body.substr(0, body.size() / 2), "application/json");
            break;
          case FaultKind::Drop: {
            // Shared ownership, because the library calls the provider after this function has
            // returned.
            auto whole = std::make_shared<std::string>(std::move(body));
            size_t half = whole->size() / 2;
            // The record gets just the half that is sent: of 101 bytes, 101 are declared and 50
            // are sent and recorded.
            sent = whole->substr(0, half);
            res.status = 200;
            exchange.status = 200;
            // The whole length is declared, half is sent, then the
            // connection closes: the provider refuses to go on.
            res.set_content_provider(whole->size(), "application/json",
                                     [whole, half](size_t offset, size_t, httplib::DataSink& sink) {
                                       if (offset < half) sink.write(whole->data() + offset, half - offset);
                                       return false;
                                     });
            break;
          }
          case FaultKind::NotJson:
            answer(200, "<html><body>Service temporarily unavailable</body></html>", "text/html; charset=utf-8");
            break;
          case FaultKind::NoBodies:
            answer(200, R"({"version":3,"headers":[],"bodies":[]})", "application/json");
            break;
          case FaultKind::NoData:
            answer(200, R"({"version":3,"headers":[],"bodies":[{"data":[]}]})", "application/json");
            break;
          case FaultKind::Answer:
            answer(200, fault->body, "application/json");
            break;
        }
      }
    }
  }
  // The views are taken only now, since a view of a string that changes afterwards could point to
  // old memory.
  exchange.targetURI = targetURI;
  exchange.response = sent;
  exchange.fault = fault ? FaultKindName(fault->kind) : "";
  // Written before the handler returns, so before the library sends an ordinary answer.
  // Recorder::Write() locks, so workers of both ports may call it together.
  if (recorder_) recorder_->Write(exchange);
  if (options_.verbose) {
    std::fprintf(stderr, "%s %s -> %d%s%s\n", service.c_str(), targetURI.empty() ? "?" : targetURI.c_str(),
                 exchange.status, fault ? " fault " : "", fault ? FaultKindName(fault->kind) : "");
  }
}

bool Simulator::HasControlKey(const httplib::Request& req) const {
  const std::string key = req.get_header_value("X-Control-Key");
  const std::string& expected = endpoints_.controlKey;
  // The lengths are compared first because sodium_memcmp() reads the same number of bytes from
  // both sides; its time does not depend on where they differ. A missing header reads as an empty
  // text and fails on the length.
  return key.size() == expected.size() && sodium_memcmp(key.data(), expected.data(), expected.size()) == 0;
}

// The key is checked before the command is interpreted. An accepted command acts on the same
// faults and clock that service requests on both ports use.
void Simulator::ServeControl(const httplib::Request& req, const std::string& requestBody, httplib::Response& res) {
  if (!HasControlKey(req)) {
    res.status = 403;
    res.set_content("the control key is missing or wrong\n", "text/plain; charset=utf-8");
    return;
  }
  ControlResult result = ApplyControl(requestBody, faults_, clock_);
  if (!result.ok) {
    res.status = 400;
    res.set_content(result.error + "\n", "text/plain; charset=utf-8");
    return;
  }
  res.status = 200;
  res.set_content(R"({"status":"ok","now":)" + std::to_string(result.nowMs) + "}", "application/json");
}

// Logs a user in without a password and answers the new token, the server name and the
// application's settings as one JSON object. The checks run from the query's form to the store, so
// the store is asked only once the parameters and the right to visit are settled.
void Simulator::ServeVisit(const httplib::Request& req, httplib::Response& res) {
  // The answer holds a live session token and must not stay in a cache.
  res.set_header("Cache-Control", "no-store");
  auto refuse = [&](int status, const std::string& why) {
    res.status = status;
    res.set_content(why + "\n", "text/plain; charset=utf-8");
  };
  const std::string user = req.get_param_value("user");
  // Only checked and handed back as targetServer; it does not change which store answers.
  const std::string server = req.has_param("server") ? req.get_param_value("server") : "TEST";
  if (user.empty()) return refuse(400, "a visit needs ?user=NAME");
  if (server != "TEST" && server != "PRODUCTION") return refuse(400, "server must be TEST or PRODUCTION");
  // Anyone may visit as the demo player; a visit as anyone else needs the control key.
  if (user != kDemoUser && !HasControlKey(req)) return refuse(403, "a visit as another user than demo needs the control key");
  // The query's application wins over the configured one. An empty ?app= does not fall back to the
  // configuration but ends in the 404 below.
  const std::string app = req.has_param("app")  ? req.get_param_value("app")
                          : setup_.config       ? setup_.config->applicationUuid
                                                : std::string();
  if (app.empty()) return refuse(404, "no application: give ?app=UUID or a portal configuration");
  std::optional<PortalService::VisitAnswer> visit = service_->Visit(app, user);
  if (!visit) return refuse(404, "no such application or user");
  nlohmann::ordered_json answer;
  answer["token"] = visit->token;
  answer["targetServer"] = server;
  answer["appConfig"] = std::move(visit->appConfig);
  res.status = 200;
  res.set_content(answer.dump(), "application/json");
  // Leaves the user and the token out of the log.
  if (options_.verbose) std::fprintf(stderr, "visit -> 200\n");
}

// The game's portal configuration as the page on this port needs it: the
// browser's form of the service address, and both hosts on this very port
// (which answers the service too), so the page and its service share one origin.
void Simulator::ServePageConfig(httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
  // The page configuration is offered only when a portal configuration and a web folder are both
  // present.
  if (!setup_.config || !web_) {
    res.status = 404;
    res.set_content("not found\n", "text/plain; charset=utf-8");
    return;
  }
  const PortalConfig& c = *setup_.config;
  const std::string host = "127.0.0.1:" + std::to_string(endpoints_.httpPort);
  nlohmann::ordered_json page;
  page["applicationUuid"] = c.applicationUuid;
  page["planck"] = c.planck;
  page["productionHost"] = host;
  page["testHost"] = host;
  page["portalWebAddress"] = "http://" + host + "/portal/";
  page["networkServices"] = c.networkServices;
  // Fixed for the browser, whatever platform the configuration file names.
  page["platform"] = "WEBGL";
  page["gameVersion"] = c.gameVersion;
  res.status = 200;
  res.set_content(page.dump(2) + "\n", "application/json");
}

// Answers the GET paths no earlier route took: first the built-in portal page, then files of the
// web folder, otherwise 404.
void Simulator::ServeWeb(const httplib::Request& req, httplib::Response& res) {
  res.set_header("X-Content-Type-Options", "nosniff");
  const std::string& path = req.path;
  // "/portal" and "/portal/x" match but "/portalx" does not. The root shows the portal page only
  // when there is no web folder.
  if (path == "/portal" || path.rfind("/portal/", 0) == 0 || (path == "/" && !web_)) {
    res.status = 200;
    res.set_content(kPortalPage, "text/html; charset=utf-8");
    return;
  }
  std::optional<WebRoot::File> file = web_ ? web_->Resolve(path) : std::nullopt;
  // The limit is 512 * 2^20 bytes, or 512 MiB. A file that cannot be read is answered like one
  // that does not exist.
  std::optional<std::string> content = file ? ReadFile(file->path, 512u << 20) : std::nullopt;
  if (!content) {
    res.status = 404;
    res.set_content("not found\n", "text/plain; charset=utf-8");
    return;
  }
  res.status = 200;
  // Browsers may keep a copy but must ask again before using it, so a rebuilt file is noticed.
  res.set_header("Cache-Control", "no-cache");
  if (WebRoot::SentCompressed(file->path)) {
    // Set for the plain form too, so that a cache does not give one client the form chosen for
    // another.
    res.set_header("Vary", "Accept-Encoding");
    std::shared_ptr<const std::string> gzip;
    if (AcceptsGzip(req.get_header_value("Accept-Encoding"))) {
      // A compressed copy made beside the file (FILE.gz, no older than it) is
      // sent as it is; otherwise the file is compressed here, once.
      std::optional<WebRoot::File> made = web_->Resolve(path + ".gz");
      // With error codes last_write_time() does not throw. A failure on either file sets its code,
      // and the ready-made copy is then passed over.
      std::error_code ec1, ec2;
      std::optional<std::string> madeContent;
      if (made && fs::last_write_time(made->path, ec1) >= fs::last_write_time(file->path, ec2) && !ec1 && !ec2) {
        madeContent = ReadFile(made->path, 512u << 20);
      }
      gzip = madeContent ? std::make_shared<const std::string>(std::move(*madeContent))
                         : gzipCache_.Get(file->path, *content);
    }
    // Still null when the client does not accept gzip or the cache gives nothing; the plain file
    // is then sent at the end.
    if (gzip) {
      // A provider of a known length: the library sends it as it is (it
      // compresses only whole bodies and chunked providers).
      res.set_header("Content-Encoding", "gzip");
      // The lambda's own shared pointer keeps the compressed bytes alive until the library has
      // finished sending them.
      res.set_content_provider(gzip->size(), file->mimeType,
                               [gzip](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset < gzip->size()) {
                                   // Called again with a growing offset until all is sent. Of
                                   // 10000 bytes, a call with offset 8192 and length 4096 writes
                                   // the remaining 1808.
                                   sink.write(gzip->data() + offset, std::min(length, gzip->size() - offset));
                                 }
                                 return true;
                               });
      return;
    }
  }
  res.set_content(std::move(*content), file->mimeType);
}

}  // namespace hopsa::portalsim
