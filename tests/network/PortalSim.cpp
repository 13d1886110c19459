/*
 * Runs the portal simulator as a child process and talks to it over HTTPS. The constructor forks
 * it, reads its announcement from a pipe and takes the ports, the CA file, the control key and the
 * demo login from it; until then no request can be made. Control and Post then block on one shared
 * transport until their answer is in. Records takes the other way back, reading the exchanges from
 * the file the simulator writes. The destructor drops the transport first, then stops the child
 * and waits for it.
 */
#include "network/PortalSim.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/desktop/CurlHttp.h"

namespace hopsa::test {

namespace {

// With a start position of 0, rfind can match only at the beginning and does not search the rest
// of the line.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string PortalConfigFile() { return std::string(HOPSA_SOURCE_DIR) + "/assets/Config/portal.json"; }

PortalSim::PortalSim(std::vector<std::string> extra) {
  recordFile = dir_ / "exchanges.jsonl";
  configFile = PortalConfigFile();
  // Port 0 asks the system for a free port, so the real numbers are known only from the
  // announcement read below.
  std::vector<std::string> args = {HOPSA_PORTAL_SIM_BIN, "--port",   "0",     "--http-port",
                                   "0",                  "--db",     ":memory:", "--data",
                                   (dir_ / "data").string(), "--hash-cost", "min", "--demo",
                                   "--record",           recordFile.string(), "--config", configFile};
  args.insert(args.end(), {"--user", otherUser});
  args.insert(args.end(), extra.begin(), extra.end());
  // Process id and clock ticks make the password differ from run to run. The child gets it through
  // its environment, while the user name goes on the command line.
  otherPassword = "pw-" + std::to_string(::getpid()) + "-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());

  int out[2];
  // O_CLOEXEC closes both pipe ends at exec. The copy made by dup2 does not inherit the flag, so
  // the child keeps its standard output.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const std::string errFile = (dir_ / "stderr.txt").string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The simulator goes when the test process goes, however it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::setenv("HOPSA_PORTAL_PASSWORD", otherPassword.c_str(), 1);
    ::dup2(out[1], STDOUT_FILENO);
    // Standard error goes to a file so that a failed start can quote it in the exception.
    int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) ::dup2(in, STDIN_FILENO);
    // argv only points into the strings of `args`, which must stay unchanged until execv; the null
    // pointer marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);

  // Read the announcement: ports, CA file, control key, demo login.
  std::string buffer;
  // One deadline covers the whole announcement, so output that trickles in cannot extend the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The demo login ends the wait, so the other values must be announced before it or arrive in the
  // same chunk.
  while (demoPassword.empty()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{out[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char chunk[512];
    ssize_t n = ::read(out[0], chunk, sizeof chunk);
    // Zero means the child closed its output, usually by exiting; the check after the loop turns
    // that into an error.
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
    size_t eol;
    // A read may end in the middle of a line. "ca: /tm" stays in the buffer until "p/x" and the
    // newline arrive.
    while ((eol = buffer.find('\n')) != std::string::npos) {
      std::string line = buffer.substr(0, eol);
      buffer.erase(0, eol + 1);
      if (StartsWith(line, "https://127.0.0.1:")) httpsPort = std::stoi(line.substr(18));
      else if (StartsWith(line, "http://127.0.0.1:")) httpPort = std::stoi(line.substr(17));
      else if (StartsWith(line, "ca: ")) caFile = line.substr(4);
      else if (StartsWith(line, "control: ")) controlKey = line.substr(9);
      else if (StartsWith(line, "demo login: ")) {
        std::string rest = line.substr(12);
        // Only the first space separates: "demo login: anna x y" gives the user "anna" and the
        // password "x y".
        size_t space = rest.find(' ');
        demoUser = rest.substr(0, space);
        demoPassword = space == std::string::npos ? "" : rest.substr(space + 1);
      }
    }
  }
  ::close(out[0]);
  // httpPort is not required here; it stays 0 if it was not announced.
  if (httpsPort == 0 || caFile.empty() || controlKey.empty() || demoPassword.empty()) {
    // A constructor that throws gets no destructor call, so the child has to be stopped and reaped
    // here.
    std::string why = ReadFile(errFile);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error("hopsa-portal-sim did not start: " + why);
  }
  control_ = std::make_unique<CurlHttp>(caFile);
}

PortalSim::~PortalSim() {
  control_.reset();  // its kept connection would hold the server's stop up
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

bool PortalSim::Control(const std::string& command) {
  HttpRequest request;
  request.url = "https://" + Host() + "/control";
  request.body = command;
  request.headerName = "X-Control-Key";
  request.headerValue = controlKey;
  // The status stays 0 when no answer comes, which counts as a refusal.
  long status = 0;
  control_->Post(request, [&](HttpResponse r) { status = r.status; });
  return control_->WaitForAll(30) && status == 200;
}

std::string PortalSim::Post(const std::string& service, const std::string& body) {
  HttpRequest request;
  request.url = ServiceUrl(service);
  request.body = body;
  request.headerName = "Content-Type";
  request.headerValue = "application/json";
  std::string answer;
  control_->Post(request, [&](HttpResponse r) {
    if (!r.transportError && r.status == 200) answer = r.body;
  });
  return control_->WaitForAll(30) ? answer : std::string();
}

bool PortalSim::Answer(const std::string& targetURI, const std::string& body, int count) {
  nlohmann::json command;
  command["answer"] = {{"targetURI", targetURI}, {"body", body}, {"count", count}};
  return Control(command.dump());
}

bool PortalSim::Fault(const std::string& fault) {
  nlohmann::json command;
  command["fault"] = fault;
  return Control(command.dump());
}

std::vector<Exchange> PortalSim::Records() const {
  std::vector<Exchange> out;
  // If the file cannot be opened, the loop does not run and the list is empty.
  std::ifstream in(recordFile);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    nlohmann::json j = nlohmann::json::parse(line);
    Exchange e;
    e.service = j.value("service", "");
    e.targetURI = j.value("targetURI", "");
    e.request = j.value("request", "");
    e.response = j.value("response", "");
    e.fault = j.value("fault", "");
    e.status = j.value("status", 0);
    out.push_back(std::move(e));
  }
  return out;
}

Exchange PortalSim::LastRecord(const std::string& targetURI) const {
  Exchange last;
  // The records are in file order, so a later match replaces an earlier one.
  for (Exchange& e : Records())
    if (e.targetURI == targetURI) last = std::move(e);
  return last;
}

}  // namespace hopsa::test
