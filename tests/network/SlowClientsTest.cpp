// The local portal under slow clients: 200 connections that trickle their
// headers a byte at a time (half over plain HTTP, half as TLS handshakes that
// never finish), kept open the whole time (any that the portal closes is
// opened again), while the built game logs in on the keyboard, plays a level
// and saves it, headless, against the real portal and the real keyring.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "app/ProcessRunner.h"
#include "network/PortalSim.h"
#include "support/TempDir.h"

namespace hopsa::test {
namespace {
using nlohmann::json;

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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

// Keeps `count` connections per port open, each sending the start of a
// request (an HTTP request line and half a header, or a TLS record header)
// and then one byte every 200 ms, never the end.
class SlowClients {
 public:
  SlowClients(int httpPort, int httpsPort, int countPerPort) {
    for (int i = 0; i < countPerPort; ++i) {
      slots_.push_back({httpPort, false, -1});
      slots_.push_back({httpsPort, true, -1});
    }
    for (Slot& s : slots_) Open(s);
    thread_ = std::thread([this] { Run(); });
  }
  ~SlowClients() {
    stop_ = true;
    thread_.join();
    for (Slot& s : slots_)
      if (s.fd >= 0) ::close(s.fd);
  }
  int reopened() const { return reopened_; }

 private:
  struct Slot {
    int port;
    bool tls;
    int fd;
  };
  void Open(Slot& s) {
    s.fd = Connect(s.port);
    if (s.fd < 0) return;
    static const char kHttp[] = "POST /rest/Token/amfJson HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    static const unsigned char kTls[] = {0x16, 0x03, 0x01, 0x02, 0x00, 0x01};
    if (s.tls) ::send(s.fd, kTls, sizeof kTls, MSG_NOSIGNAL);
    else ::send(s.fd, kHttp, sizeof kHttp - 1, MSG_NOSIGNAL);
  }
  void Run() {
    while (!stop_) {
      for (Slot& s : slots_) {
        if (s.fd >= 0 && ::send(s.fd, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) continue;
        if (s.fd >= 0) ::close(s.fd);
        Open(s);
        ++reopened_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the trickle's pace, not a wait for a result
    }
  }
  std::vector<Slot> slots_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reopened_{0};
  std::thread thread_;
};

bool Published(const std::filesystem::path& trace, const std::string& channel, const std::string& type) {
  for (const std::string& line : ReadLines(trace)) {
    const json e = json::parse(line);
    if (e["event"] == "publish" && e["channel"] == channel && e["type"] == type) return true;
  }
  return false;
}

TEST(SlowClients, TheGameLogsInLoadsAndSavesWhile200SlowConnectionsAreOpen) {
  PortalSim sim;
  SlowClients slow(sim.httpPort, sim.httpsPort, 100);

  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(sim.ClearFaults()) << "the control request did not get through";
  const double controlMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();

  TempDir dir;
  const json inputs = json::array({
      {{"time", 3.0}, {"key", "Tab"}},
      {{"time", 3.2}, {"key", "Return"}},
      {{"time", 3.4}, {"text", sim.demoUser}},
      {{"time", 3.6}, {"key", "Tab"}},
      {{"time", 3.8}, {"text", sim.demoPassword}},
      {{"time", 4.0}, {"key", "Return"}},
      {{"time", 6.0}, {"key", "Return"}},
      {{"time", 8.0}, {"key", "Return"}},
  });
  std::ofstream(dir / "login.json") << inputs.dump();
  const auto start = std::chrono::steady_clock::now();
  ProcessResult run = RunProcess(HopsaBinary(),
                                 {"--headless", "--persist", "--portal-host", sim.Host(), "--ca-file", sim.caFile,
                                  "--autoplay", "--inputs", "login.json", "--frames", "4400", "--trace", "t.jsonl"},
                                 dir.path());
  const double runS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Published(dir / "t.jsonl", "SettingsEvent", "LOGIN_MANUAL"));
  for (const char* op : {"login", "loadAppState", "saveAppState"}) {
    SCOPED_TRACE(op);
    EXPECT_EQ(sim.LastRecord(op).status, 200) << "the portal did not answer it";
  }
  EXPECT_EQ(run.err.find("did not answer"), std::string::npos) << run.err;
  // Figures for whoever tunes the deadline; nothing here is timed.
  std::printf("with 200 slow connections open: a control request took %.0f ms, the game's run %.1f s; "
              "slow connections the portal closed: %d\n",
              controlMs, runS, slow.reopened());
}

}  // namespace
}  // namespace hopsa::test
