// Closes connections that hold a worker without asking anything: a client
// that has not delivered a whole request head (request line and headers)
// within the deadline of its connection's start, or of its previous answer
// on a kept-alive connection, is shut down. A slow TLS handshake counts the
// same. Without it, a few dozen clients that trickle their headers a byte at
// a time hold every worker, and the game's own requests wait behind them.
//
// The watch sees the simulator's accepted sockets in /proc/self/fd (those
// whose local port is one it serves), so it needs no hook into the HTTP
// library's connection loop; the servers tell it when a request head has
// arrived (RequestStarted, from the pre-routing handler) and when its answer
// has gone (RequestEnded, from the logger). A request being served is never
// cut, however long its handler takes (a delay fault, say), and neither is a
// connection still waiting in the queue with its request unread: it holds no
// worker, and a worker that reads it will find the whole request head. A
// connection is cut after two scans in a row found it overdue.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace hopsa::portalsim {

class ConnectionWatch {
 public:
  using Clock = std::chrono::steady_clock;

  using Now = std::function<Clock::time_point()>;

  // `now` reads the clock the deadlines are measured on (tests pass their own).
  explicit ConnectionWatch(std::chrono::milliseconds headerDeadline, Now now = Clock::now)
      : deadline_(headerDeadline), now_(std::move(now)) {}
  ~ConnectionWatch() { Stop(); }
  ConnectionWatch(const ConnectionWatch&) = delete;
  ConnectionWatch& operator=(const ConnectionWatch&) = delete;

  // Watches the connections accepted on these local ports, from a thread of
  // its own that scans every 100 ms. Stop ends the thread; both may be repeated.
  void Start(std::set<int> ports);
  void Stop();

  // One scan without the thread: sees new connections and shuts down the
  // overdue ones. Start runs it; tests call it on their own clock.
  void Watch(std::set<int> ports);
  void ScanOnce();

  // The head of a request on (local port, peer port) has arrived / its answer has gone.
  void RequestStarted(int localPort, int peerPort);
  void RequestEnded(int localPort, int peerPort);

  // Connections shut down for their deadline so far.
  size_t closedCount() const;

 private:
  using Key = std::pair<int, int>;  // local port, peer port
  struct Connection {
    Clock::time_point waitingSince;
    bool serving = false;
    bool seen = false;     // found in the last scan
    int overdueScans = 0;  // scans in a row that found it holding a worker past the deadline
  };
  void Run();

  const std::chrono::milliseconds deadline_;
  const Now now_;
  std::set<int> ports_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::map<Key, Connection> connections_;
  size_t closed_ = 0;
  std::thread thread_;
};

}  // namespace hopsa::portalsim
