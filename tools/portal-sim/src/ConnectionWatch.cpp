#include "ConnectionWatch.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstdlib>
#include <vector>

namespace hopsa::portalsim {
namespace {

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// The (local port, peer port) of a connected socket, or (-1, -1).
std::pair<int, int> PortsOf(int fd) {
  sockaddr_storage local{}, peer{};
  socklen_t localSize = sizeof local, peerSize = sizeof peer;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) return {-1, -1};
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) return {-1, -1};
  return {PortOf(local), PortOf(peer)};
}

// Bytes that have arrived on `fd` and that nobody has read yet.
int Unread(int fd) {
  int n = 0;
  return ::ioctl(fd, SIOCINQ, &n) == 0 ? n : 0;
}

constexpr std::chrono::milliseconds kScanInterval{100};
// Scans in a row that must find a connection overdue and drained.
constexpr int kOverdueScans = 2;

}  // namespace

void ConnectionWatch::Watch(std::set<int> ports) {
  std::lock_guard lock(mutex_);
  ports_ = std::move(ports);
}

void ConnectionWatch::Start(std::set<int> ports) {
  Stop();
  Watch(std::move(ports));
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  thread_ = std::thread([this] { Run(); });
}

void ConnectionWatch::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ConnectionWatch::RequestStarted(int localPort, int peerPort) {
  std::lock_guard lock(mutex_);
  Connection& c = connections_[{localPort, peerPort}];
  c.serving = true;
  c.seen = true;
}

void ConnectionWatch::RequestEnded(int localPort, int peerPort) {
  std::lock_guard lock(mutex_);
  Connection& c = connections_[{localPort, peerPort}];
  c.serving = false;
  c.seen = true;
  c.waitingSince = now_();
}

size_t ConnectionWatch::closedCount() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void ConnectionWatch::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    ScanOnce();
    lock.lock();
    wake_.wait_for(lock, kScanInterval, [this] { return stopping_; });
  }
}

void ConnectionWatch::ScanOnce() {
  std::set<int> ports;
  {
    std::lock_guard lock(mutex_);
    ports = ports_;
  }
  // The sockets of this process that were accepted on a watched port.
  std::vector<std::pair<int, Key>> sockets;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(dir);
    while (dirent* entry = ::readdir(dir)) {
      char* end = nullptr;
      const long fd = std::strtol(entry->d_name, &end, 10);
      if (end == entry->d_name || *end != '\0' || fd == own) continue;
      const Key key = PortsOf(static_cast<int>(fd));
      if (ports.count(key.first)) sockets.emplace_back(static_cast<int>(fd), key);
    }
    ::closedir(dir);
  }

  const Clock::time_point now = now_();
  std::vector<std::pair<int, Key>> overdue;
  {
    std::lock_guard lock(mutex_);
    for (auto& [key, c] : connections_) c.seen = false;
    for (const auto& [fd, key] : sockets) {
      auto [it, fresh] = connections_.try_emplace(key);
      Connection& c = it->second;
      if (fresh) c.waitingSince = now;  // accepted since the last scan
      c.seen = true;
      // Unread bytes mean no worker holds the connection yet (it waits in
      // the queue, its request sent): that costs nobody a worker, and it is
      // never cut before a worker has read it. A worker reads a trickle as
      // it comes, so a held connection is drained at nearly every scan.
      const bool held = !c.serving && now - c.waitingSince > deadline_ && Unread(fd) == 0;
      c.overdueScans = held ? c.overdueScans + 1 : 0;
      if (c.overdueScans >= kOverdueScans) overdue.emplace_back(fd, key);
    }
    // Connections that are gone are forgotten; their ports may come again.
    for (auto it = connections_.begin(); it != connections_.end();)
      it = it->second.seen ? std::next(it) : connections_.erase(it);
  }
  for (const auto& [fd, key] : overdue) {
    // The socket may have closed since the scan and its number been reused:
    // only the same connection is shut down.
    if (PortsOf(fd) != key) continue;
    ::shutdown(fd, SHUT_RDWR);
    std::lock_guard lock(mutex_);
    ++closed_;
    connections_.erase(key);
  }
}

}  // namespace hopsa::portalsim
