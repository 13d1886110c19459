// CurlHttp against real servers on 127.0.0.1: a cpp-httplib server runs in a
// thread of the test (it is the test's peer, not game code) and is stopped
// at the end of each test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "LocalHttpServer.h"
#include "PlatformTestSupport.h"
#include "engine/Log.h"
#include "platform/desktop/CurlHttp.h"

namespace hopsa {
namespace {

using namespace std::chrono_literals;

// What the server saw of one request; written by the server thread.
struct Received {
  std::string method, body, contentType;
  bool hadExpect = false;
};
// Written by the server's handler threads through Add and read by the test thread through Get, so
// both take the mutex.
struct Recorder {
  std::mutex m;
  std::vector<Received> requests;
  void Add(const httplib::Request& req) {
    std::lock_guard lock(m);
    requests.push_back({req.method, req.body, req.get_header_value("Content-Type"), req.has_header("Expect")});
  }
  std::vector<Received> Get() {
    // The copy is made under the lock, so a test can index into it even while a handler is still
    // adding requests.
    std::lock_guard lock(m);
    return requests;
  }
};

// Holds a request in the server until the test lets it go.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  // Atomic because the test thread reads it in a loop without taking the mutex. It says that a
  // handler was entered, not that it was let go.
  std::atomic<bool> arrived{false};
  void Hold() {
    // Set before the wait, so a test that sees it knows the request is in the handler and the
    // answer is not yet written.
    arrived = true;
    std::unique_lock lock(m);
    // The predicate covers spurious wake-ups and also an Open that came first: open stays true, so
    // a handler that arrives late passes straight through.
    cv.wait(lock, [&] { return open; });
  }
  void Open() {
    {
      // The flag changes under the mutex, otherwise a handler could find it false and miss the
      // notification just before it goes to sleep.
      std::lock_guard lock(m);
      open = true;
    }
    cv.notify_all();
  }
};
// Opens the gate when the test's scope ends, also when a failed ASSERT returns early. Declare it
// after the RunningServer: locals are destroyed in reverse order, so the held handler is let go
// before the server is stopped. Opening a gate twice does no harm.
struct GateOpener {
  std::shared_ptr<Gate> gate;
  ~GateOpener() { gate->Open(); }
};

// A closed port: a socket bound once to learn a free number, never listening, then closed.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname then overwrites addr with the number it
  // chose.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot find a free port");
  ::close(fd);
  // The socket address holds the port in network byte order, while the URL needs the plain number.
  return ntohs(addr.sin_port);
}

// Sets the address, the body and the one header; time-out and size limit keep their defaults
// unless the test changes them afterwards.
HttpRequest Json(const std::string& url, std::string body = "{}") {
  HttpRequest r;
  r.url = url;
  r.body = std::move(body);
  r.headerName = "Content-Type";
  r.headerValue = "application/json";
  return r;
}

// Sends one request and waits for its answer.
HttpResponse PostAndWait(CurlHttp& http, HttpRequest request) {
  // The call-back writes to this local by reference, so the wait has to come before the return.
  std::optional<HttpResponse> got;
  http.Post(std::move(request), [&](HttpResponse r) { got = std::move(r); });
  EXPECT_TRUE(http.WaitForAll(20));
  EXPECT_TRUE(got.has_value());
  // ASSERT cannot be used in a function that returns a value. A missing answer is therefore
  // recorded as a failure, and the caller goes on with a default response instead of reading an
  // empty optional.
  return got.value_or(HttpResponse{});
}

TEST(CurlHttp, PostsRawBodyWithOneHeaderAndDeliversAnswerOnCallersThread) {
  Recorder seen;
  httplib::Server server;
  server.Post("/rest/Token/amfJson", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Add(req);
    res.set_content("{\"answer\":\"pong\"}", "application/json");
  });
  // Declared after the server and the recorder its handler refers to, so it is destroyed before
  // them.
  test::RunningServer running(server);

  // Over 1 KiB, where curl would otherwise ask the server for "100-continue".
  std::string body = "{\"version\":3,\"text\":\"Dobrý den \\\"hráči\\\"\",\"pad\":\"" + std::string(3000, 'x') + "\"}";
  CurlHttp http;
  std::optional<HttpResponse> got;
  std::thread::id calledOn;
  // Notes the thread as well as the answer: delivery has to happen inside WaitForAll, on the
  // thread that called it, and not on a thread of the client's own.
  http.Post(Json(running.Url("/rest/Token/amfJson"), body), [&](HttpResponse r) {
    calledOn = std::this_thread::get_id();
    got = std::move(r);
  });
  EXPECT_FALSE(got.has_value()) << "Post must not deliver by itself";
  EXPECT_EQ(http.InFlight(), 1u);
  ASSERT_TRUE(http.WaitForAll(20));

  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_FALSE(got->transportError);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "{\"answer\":\"pong\"}");
  EXPECT_EQ(got->error, "");
  EXPECT_EQ(http.InFlight(), 0u);

  auto requests = seen.Get();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // Compared byte for byte, so escaped quotes, UTF-8 letters and the long padding must all arrive
  // unchanged.
  EXPECT_EQ(requests[0].body, body);
  EXPECT_EQ(requests[0].contentType, "application/json");
  EXPECT_FALSE(requests[0].hadExpect);
}

TEST(CurlHttp, HttpErrorStatusIsAnAnswerNotATransportError) {
  httplib::Server server;
  // The number in the path becomes both status and body: /status/404 answers 404 with "body of
  // 404", so one handler serves the whole table.
  server.Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("body of " + std::string(req.matches[1]), "text/plain");
  });
  test::RunningServer running(server);

  struct Case {
    int status;
    const char* error;
  };
  // For the error statuses the expected text is the status line the server sent. 201 expects none,
  // which shows that success is not limited to 200.
  const Case cases[] = {
      {500, "HTTP/1.1 500 Internal Server Error"},
      {404, "HTTP/1.1 404 Not Found"},
      {400, "HTTP/1.1 400 Bad Request"},
      {201, ""},
  };
  // One client serves every case, and 201 comes last: an error text left over from the 400 before
  // it would show there.
  CurlHttp http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    HttpResponse r = PostAndWait(http, Json(running.Url("/status/" + std::to_string(c.status))));
    EXPECT_FALSE(r.transportError);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.body, "body of " + std::to_string(c.status));
  }
}

TEST(CurlHttp, RefusedConnectionIsATransportErrorWithCurlsText) {
  CurlHttp http;
  HttpResponse r = PostAndWait(http, Json("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/rest/Token/amfJson"));
  EXPECT_TRUE(r.transportError);
  // No HTTP answer arrived, so there is no status to report and it stays 0.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("connect"), std::string::npos) << r.error;
  EXPECT_EQ(r.body, "");
}

TEST(CurlHttp, AnswerLongerThanTheLimitIsRefused) {
  httplib::Server server;
  // set_content announces the length in a Content-Length header, so here the client can know the
  // size before the body comes.
  server.Post(R"(/fixed/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::string(std::stoul(req.matches[1]), 'a'), "text/plain");
  });
  // Without a length announced up front: only the received bytes can tell.
  server.Post(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    size_t total = std::stoul(req.matches[1]);
    // Called again and again with the number of bytes sent so far. For 1001 bytes it sends 300,
    // 300, 300 and 101, then at offset 1001 ends the body with done.
    res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
      if (offset >= total) {
        sink.done();
        return true;
      }
      std::string piece(std::min<size_t>(300, total - offset), 'a');
      return sink.write(piece.data(), piece.size());
    });
  });
  test::RunningServer running(server);

  struct Case {
    const char* kind;
    size_t size;
    bool tooLarge;
  };
  // The limit itself is still allowed: with 1000 permitted, 1000 bytes pass and 1001 are refused,
  // whichever way the length is told.
  const Case cases[] = {
      {"fixed", 1000, false}, {"fixed", 1001, true}, {"chunked", 1000, false}, {"chunked", 1001, true},
      {"chunked", 100000, true},
  };
  CurlHttp http;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.size));
    HttpRequest rq = Json(running.Url("/" + std::string(c.kind) + "/" + std::to_string(c.size)));
    rq.maxResponseBytes = 1000;
    HttpResponse r = PostAndWait(http, rq);
    EXPECT_EQ(r.transportError, c.tooLarge);
    EXPECT_EQ(r.error, c.tooLarge ? "response too large" : "");
    // A refused answer delivers no part of its body, not even the first 1000 bytes that were
    // within the limit.
    EXPECT_EQ(r.body.size(), c.tooLarge ? 0 : c.size);
  }
}

TEST(CurlHttp, PollReturnsWhileTheServerHoldsTheAnswer) {
  // Shared ownership: the handler stored in the server keeps its own reference to the gate beside
  // those of the test and the opener.
  auto gate = std::make_shared<Gate>();
  httplib::Server server;
  server.Post("/held", [gate](const httplib::Request&, httplib::Response& res) {
    gate->Hold();
    res.set_content("late", "text/plain");
  });
  test::RunningServer running(server);
  GateOpener opener{gate};

  CurlHttp http;
  std::optional<HttpResponse> got;
  HttpRequest rq = Json(running.Url("/held"));
  rq.timeoutSeconds = 60;  // a Poll that waited for the answer would end up here
  http.Post(rq, [&](HttpResponse r) { got = std::move(r); });
  // Polls until the handler has been entered, so that the hundred polls below run while the answer
  // is certainly held back. The deadline ends the loop if the request does not get there.
  auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!gate->arrived && std::chrono::steady_clock::now() < deadline) http.Poll();
  ASSERT_TRUE(gate->arrived);
  for (int i = 0; i < 100; ++i) http.Poll();
  EXPECT_FALSE(got.has_value());
  EXPECT_EQ(http.InFlight(), 1u);

  gate->Open();
  ASSERT_TRUE(http.WaitForAll(20));
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->transportError);
  EXPECT_EQ(got->body, "late");
}

TEST(CurlHttp, RequestTimeOutIsATransportError) {
  auto gate = std::make_shared<Gate>();
  httplib::Server server;
  server.Post("/held", [gate](const httplib::Request&, httplib::Response& res) { gate->Hold(); });
  test::RunningServer running(server);
  GateOpener opener{gate};

  CurlHttp http;
  HttpRequest rq = Json(running.Url("/held"));
  // A fraction on purpose of the check: cut to whole seconds it would be 0, which the stall test
  // below uses for no time-out. It is also far below the 20 seconds PostAndWait allows, so the
  // request's own limit must end it.
  rq.timeoutSeconds = 0.3;
  HttpResponse r = PostAndWait(http, rq);
  EXPECT_TRUE(r.transportError);
  EXPECT_FALSE(r.error.empty());
}

TEST(CurlHttp, AConnectionThatStopsMovingIsEndedByTheTransport) {
  auto gate = std::make_shared<Gate>();
  httplib::Server server;
  server.Post("/held", [gate](const httplib::Request&, httplib::Response& res) {
    gate->Hold();
    res.set_content("late", "text/plain");
  });
  test::RunningServer running(server);
  GateOpener opener{gate};

  // No time-out of the request's own: only the stall rule ends it.
  CurlHttp http("", CurlHttp::Limits{10000, 1, 1});
  HttpRequest rq = Json(running.Url("/held"));
  rq.timeoutSeconds = 0;
  HttpResponse r = PostAndWait(http, rq);
  EXPECT_TRUE(r.transportError);
  // This is libcurl's wording for its low-speed rule. Checking it tells a stalled connection from
  // an overall time-out, which is a transport error too.
  EXPECT_NE(r.error.find("Operation too slow"), std::string::npos) << r.error;
}

TEST(CurlHttp, AnAnswerIsCollectedByTheFirstPollAfterItsTransferEndedAndTheConnectionIsKept) {
  std::mutex m;
  // The client's port as the server sees it identifies the connection: a new connection would
  // normally come from another port, a kept one repeats it.
  std::vector<int> remotePorts;
  httplib::Server server;
  server.Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(m);
    remotePorts.push_back(req.remote_port);
    res.set_content(req.body, "text/plain");
  });
  test::RunningServer running(server);

  CurlHttp http;
  // With no request there is nothing that could finish, so the answer is false rather than true.
  EXPECT_FALSE(http.WaitForFinished(0)) << "nothing in flight";
  for (std::string body : {"one", "two", "three"}) {
    std::optional<HttpResponse> got;
    http.Post(Json(running.Url("/echo"), body), [&](HttpResponse r) { got = std::move(r); });
    // Unlike WaitForAll, this waits for the end of the transfer without delivering. The single
    // Poll after it must then be enough to run the call-back.
    ASSERT_TRUE(http.WaitForFinished(20));
    EXPECT_FALSE(got.has_value()) << "only Poll delivers";
    http.Poll();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->body, body);
    EXPECT_EQ(http.InFlight(), 0u);
  }
  std::lock_guard lock(m);
  ASSERT_EQ(remotePorts.size(), 3u);
  EXPECT_EQ(remotePorts[0], remotePorts[1]);
  EXPECT_EQ(remotePorts[1], remotePorts[2]);
}

TEST(CurlHttp, TransfersInFlightAreAllDeliveredAndCallBacksMayPostAgain) {
  Recorder seen;
  httplib::Server server;
  server.Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
    seen.Add(req);
    res.set_content(req.body, "text/plain");
  });
  test::RunningServer running(server);

  CurlHttp http;
  LogCapture log;
  std::vector<std::string> answers;
  for (std::string body : {"one", "two", "three"}) {
    // body is captured by value because the loop variable is gone when the call-back runs; the
    // client and the answers outlive it and are captured by reference.
    http.Post(Json(running.Url("/echo"), body), [&, body](HttpResponse r) {
      answers.push_back(r.body);
      // Posts while the client is in the middle of delivering. WaitForAll has to wait for this new
      // request too, which is why four answers are expected from three first posts.
      if (body == "one")
        http.Post(Json(running.Url("/echo"), "again"), [&](HttpResponse again) { answers.push_back(again.body); });
      // Thrown after the answer was recorded, so "two" still appears in the list.
      if (body == "two") throw std::runtime_error("listener failed");
    });
  }
  EXPECT_EQ(http.InFlight(), 3u);
  ASSERT_TRUE(http.WaitForAll(20));

  // The transfers run side by side and may end in any order, so the list is sorted before it is
  // compared.
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<std::string>{"again", "one", "three", "two"}));
  EXPECT_EQ(seen.Get().size(), 4u);
  // The throwing call-back is reported and did not stop the others.
  EXPECT_TRUE(log.Has(LogLevel::Error, "HTTP call-back failed: listener failed")) << log.All();
}

TEST(CurlHttp, HeaderWithLineBreakIsRefusedWithoutSending) {
  Recorder seen;
  httplib::Server server;
  server.Post("/echo", [&](const httplib::Request& req, httplib::Response&) { seen.Add(req); });
  test::RunningServer running(server);

  // A line break in the value, a line break in the name, and a colon in the name, which would move
  // the border between the two: "Content-Type: x" with "y" would read as the value "x: y".
  const std::pair<std::string, std::string> headers[] = {
      {"Content-Type", "application/json\r\nX-Injected: 1"},
      {"Content-Type\r\nX-Injected", "1"},
      {"Content-Type: x", "y"},
  };
  CurlHttp http;
  for (const auto& [name, value] : headers) {
    HttpRequest rq = Json(running.Url("/echo"));
    rq.headerName = name;
    rq.headerValue = value;
    std::optional<HttpResponse> got;
    http.Post(rq, [&](HttpResponse r) { got = std::move(r); });
    EXPECT_FALSE(got.has_value()) << "delivered from Poll, never from inside Post";
    // The refusal is delivered like an ordinary answer, so callers have one path for both and
    // their call-back does not run before Post returns.
    ASSERT_TRUE(http.WaitForAll(20));
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->transportError);
    EXPECT_EQ(got->error, "invalid request header");
  }
  EXPECT_TRUE(seen.Get().empty());
}

// ---- TLS: a certificate made for this test run by the openssl tool ----

struct TestCertificate {
  // The certificate is self-signed, so the same file serves as the server's certificate and as the
  // CA file that vouches for it.
  std::filesystem::path cert, key;
};

// Self-signed certificate for `subjectAltName` (e.g. "IP:127.0.0.1").
std::optional<TestCertificate> MakeCertificate(const test::TempDir& dir, const std::string& name,
                                               const std::string& subjectAltName) {
  TestCertificate c{dir / (name + ".crt"), dir / (name + ".key")};
  // The key is left without a passphrase (-nodes) so the server can load it unattended. The
  // address goes into subjectAltName because that is what the host check compares; the CN is the
  // same for each certificate.
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=hopsa-test -addext subjectAltName=" +
                    subjectAltName + " -keyout '" + c.key.string() + "' -out '" + c.cert.string() + "' 2>/dev/null";
  // A missing tool and one that rejects an option both end here, and the test is then skipped
  // instead of failing.
  if (std::system(cmd.c_str()) != 0) return std::nullopt;
  return c;
}

TEST(CurlHttp, TlsPeerIsVerifiedAgainstTheGivenCaFile) {
  test::TempDir dir;
  auto good = MakeCertificate(dir, "good", "IP:127.0.0.1");
  auto other = MakeCertificate(dir, "other", "DNS:elsewhere.invalid");
  if (!good || !other) GTEST_SKIP() << "the openssl tool cannot make a test certificate";

  httplib::SSLServer server(good->cert.c_str(), good->key.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Post("/tls", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
  test::RunningServer running(server);
  const std::string url = running.Url("/tls", "https");

  // Clears the variable first, so that a value from the tester's own environment cannot supply a
  // CA file to the first block.
  test::ScopedEnv noEnvCa("HOPSA_CA_FILE", std::nullopt);
  {
    SCOPED_TRACE("system CA store: the self-signed peer is refused");
    CurlHttp http;
    HttpResponse r = PostAndWait(http, Json(url));
    EXPECT_TRUE(r.transportError);
    EXPECT_FALSE(r.error.empty());
  }
  {
    SCOPED_TRACE("CA file given to the constructor");
    CurlHttp http(good->cert.string());
    HttpResponse r = PostAndWait(http, Json(url));
    EXPECT_FALSE(r.transportError) << r.error;
    EXPECT_EQ(r.body, "secure");
  }
  {
    SCOPED_TRACE("CA file from HOPSA_CA_FILE");
    // Must be set before the client is made: the next check reads the path back right after
    // construction.
    test::ScopedEnv envCa("HOPSA_CA_FILE", good->cert.string());
    CurlHttp http;
    EXPECT_EQ(http.caFile(), good->cert.string());
    HttpResponse r = PostAndWait(http, Json(url));
    EXPECT_FALSE(r.transportError) << r.error;
  }
  {
    SCOPED_TRACE("a trusted certificate made out for another host name is refused");
    httplib::SSLServer misnamed(other->cert.c_str(), other->key.c_str());
    ASSERT_TRUE(misnamed.is_valid());
    misnamed.Post("/tls", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    test::RunningServer runningMisnamed(misnamed);
    // The certificate is its own CA here, so the chain is accepted and just the name is wrong: it
    // is made out for elsewhere.invalid, while the URL says 127.0.0.1. A client that checked the
    // chain alone would accept it.
    CurlHttp http(other->cert.string());
    HttpResponse r = PostAndWait(http, Json(runningMisnamed.Url("/tls", "https")));
    EXPECT_TRUE(r.transportError);
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace hopsa
