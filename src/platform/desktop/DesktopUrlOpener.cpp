/*
 * Hands a web address to an external program as a single argument, with no shell in between. Open
 * checks the address, starts the program without waiting for it and remembers its process id.
 * Finished children are collected at the next Open or in the destructor, so they do not pile up as
 * zombies.
 */
#include "platform/desktop/DesktopUrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/Log.h"

extern char** environ;

namespace hopsa {

namespace {

// The prefix must be given in lower case, since only the characters of s are converted.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() { ReapFinished(); }

bool DesktopUrlOpener::IsWebAddress(const std::string& url) {
  size_t rest;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  // A host must follow the scheme.
  if (url.size() <= rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
  // Spaces, control characters and DEL are refused anywhere in the address; bytes above 0x7f pass.
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

void DesktopUrlOpener::Open(const std::string& url) {
  ReapFinished();
  if (!IsWebAddress(url)) {
    // The address itself is not logged: it may carry a query with a token.
    Log::Warning("Refused to open an address that is not an http or https web address");
    return;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets an empty standard input, so it cannot take input meant for the game's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  // argv needs writable strings, and these copies must live until the spawn call returns.
  std::string program = program_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  // Looks the program up in PATH and returns the error number directly, so the message uses rc and
  // not errno.
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Warning("Cannot open the web address: " + program_ + " could not be started: " + std::strerror(rc));
    return;
  }
  children_.push_back(pid);
}

void DesktopUrlOpener::ReapFinished() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // WNOHANG returns 0 for a child still running, which stays listed. ECHILD means there is no
    // such child left to wait for, so its entry is dropped too.
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

void DesktopUrlOpener::WaitForChildren() {
  for (pid_t pid : children_) {
    int status = 0;
    // A signal can interrupt the blocking wait, so it is repeated until the child has ended or
    // another error occurs.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

}  // namespace hopsa
