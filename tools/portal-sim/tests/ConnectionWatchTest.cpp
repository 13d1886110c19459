// The watch that closes connections which hold a worker without asking
// anything, on a manual clock, with real sockets on 127.0.0.1; and the two
// guards of the servers: a foreign Host is refused, and clients trickling
// their headers are shut out within the deadline.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "ConnectionWatch.h"
#include "PortalTestSupport.h"

namespace hopsa::portalsim::test {
namespace {

using namespace std::chrono_literals;

int PortOf(int fd, bool peer) {
  sockaddr_in a{};
  socklen_t size = sizeof a;
  peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &size) : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  return ntohs(a.sin_port);
}

int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// True when the peer has shut the connection down (a read sees its end).
// `waitMs` lets the end cross loopback when it is expected.
bool ClosedByPeer(int fd, int waitMs = 0) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, waitMs) <= 0) return false;
  char c;
  return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

// A listener in this process with one accepted connection: the watch sees
// the accepted socket in /proc/self/fd as it sees the simulator's.
struct Accepted {
  Accepted() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 4);
    port = PortOf(listener, false);
    client = Connect(port);
    server = ::accept(listener, nullptr, nullptr);
    peerPort = PortOf(server, true);
  }
  ~Accepted() {
    for (int fd : {client, server, listener}) ::close(fd);
  }
  int listener = -1, client = -1, server = -1, port = 0, peerPort = 0;
};

TEST(ConnectionWatch, ClosesAConnectionThatAsksNothingWithinTheDeadline) {
  ConnectionWatch::Clock::time_point now{};
  ConnectionWatch watch(3000ms, [&] { return now; });
  Accepted c;
  watch.Watch({c.port});

  struct Step {
    const char* what;
    std::chrono::milliseconds advance;
    void (*act)(ConnectionWatch&, const Accepted&);
    bool closed;
  };
  const Step steps[] = {
      {"just accepted", 0ms, nullptr, false},
      {"silent for 2.9 s", 2900ms, nullptr, false},
      {"a request head arrives", 0ms, [](ConnectionWatch& w, const Accepted& a) { w.RequestStarted(a.port, a.peerPort); }, false},
      {"served for 60 s (a slow handler)", 60000ms, nullptr, false},
      {"answered; the next request may take its time", 0ms, [](ConnectionWatch& w, const Accepted& a) { w.RequestEnded(a.port, a.peerPort); }, false},
      {"2.9 s after the answer", 2900ms, nullptr, false},
      {"3.2 s after the answer", 300ms, nullptr, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    now += s.advance;
    if (s.act) s.act(watch, c);
    watch.ScanOnce();
    watch.ScanOnce();  // a connection is cut at the second overdue scan in a row
    EXPECT_EQ(ClosedByPeer(c.client, s.closed ? 1000 : 0), s.closed);
  }
  EXPECT_EQ(watch.closedCount(), 1u);
}

TEST(ConnectionWatch, NeverCutsAConnectionWhoseRequestWaitsUnread) {
  // Accepted but not yet taken by a worker, its request sent whole: it holds
  // no worker, so it waits however long the queue takes.
  ConnectionWatch::Clock::time_point now{};
  ConnectionWatch watch(3000ms, [&] { return now; });
  Accepted c;
  watch.Watch({c.port});
  ::send(c.client, "GET / HTTP/1.1\r\n\r\n", 18, 0);
  for (int i = 0; i < 5; ++i) {
    now += 10s;
    watch.ScanOnce();
  }
  EXPECT_FALSE(ClosedByPeer(c.client));
  // A worker reads it (and, say, stalls before the head is whole): now it holds one.
  char buffer[64];
  ASSERT_GT(::recv(c.server, buffer, sizeof buffer, 0), 0);
  watch.ScanOnce();
  EXPECT_FALSE(ClosedByPeer(c.client)) << "one overdue scan is not enough";
  watch.ScanOnce();
  EXPECT_TRUE(ClosedByPeer(c.client, 1000));
}

TEST(ConnectionWatch, LeavesSocketsOnOtherPortsAlone) {
  ConnectionWatch::Clock::time_point now{};
  ConnectionWatch watch(3000ms, [&] { return now; });
  Accepted watched, other;
  watch.Watch({watched.port});
  watch.ScanOnce();
  now += 10s;
  watch.ScanOnce();
  watch.ScanOnce();
  // One shutdown: the accepted end on the watched port. The client end of
  // that connection (its local port is not watched) and the other port's
  // connection are not its business.
  EXPECT_EQ(watch.closedCount(), 1u);
  EXPECT_TRUE(ClosedByPeer(watched.client, 1000));
  EXPECT_FALSE(ClosedByPeer(other.client));
  EXPECT_FALSE(ClosedByPeer(other.server));
}

class Guards : public PortalTest {};

TEST_F(Guards, ARequestForAnotherHostIsRefused) {
  struct Case {
    std::string host;
    long status;
  };
  const std::string port = std::to_string(sim_->endpoints().httpPort);
  const Case cases[] = {
      {"127.0.0.1:" + port, 200},
      {"localhost:" + port, 200},
      {"LocalHost:" + port, 200},
      {"evil.example:" + port, 403},
      {"evil.example", 403},
      {"127.0.0.1:1", 403},
      {"127.0.0.1:" + port + "0", 403},
      {"127.0.0.1.evil.example:" + port, 403},
  };
  const std::string good = Envelope("getStatus", {{"token", ""}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    HttpResult r = PostRaw(Http(), "Token", good, {"Content-Type: application/json", "Host: " + c.host});
    EXPECT_EQ(r.status, c.status) << r.body;
    r = Request("GET", Http() + "/visit?user=demo", "", {"Host: " + c.host}, sim_->endpoints().caFile);
    if (c.status == 403) {
      EXPECT_EQ(r.status, 403);
    }
  }
}

}  // namespace
}  // namespace hopsa::portalsim::test
