#pragma once
// The real local portal for the client's tests: hopsa-portal-sim started as a
// child process on 127.0.0.1 (free ports, an in-memory database, its data
// folder and certificates in a private temporary folder, the cheapest
// password hashing, a demo user, every exchange recorded), and stopped with
// SIGTERM when the object goes.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace hopsa {
class CurlHttp;
}

namespace hopsa::test {

// One recorded exchange of the simulator's --record file.
struct Exchange {
  std::string service, targetURI, request, response, fault;
  int status = 0;
};

class PortalSim {
 public:
  // `extra`: more command-line arguments. Throws std::runtime_error when the
  // simulator does not come up.
  explicit PortalSim(std::vector<std::string> extra = {});
  ~PortalSim();
  PortalSim(const PortalSim&) = delete;
  PortalSim& operator=(const PortalSim&) = delete;

  std::string Host() const { return "127.0.0.1:" + std::to_string(httpsPort); }
  std::string ServiceUrl(const std::string& service) const {
    return "https://" + Host() + "/rest/" + service + "/amfJson";
  }

  // POST /control; true when the simulator took the command.
  bool Control(const std::string& command);
  // Shortcuts: the next `count` answers of `targetURI` are `body`, or the fault.
  bool Answer(const std::string& targetURI, const std::string& body, int count = 1);
  bool Fault(const std::string& fault);
  bool ClearFaults() { return Control(R"({"clear":true})"); }

  // One request text to a service from a client of its own (another
  // device): the answer's body, empty when the call failed.
  std::string Post(const std::string& service, const std::string& body);

  std::vector<Exchange> Records() const;
  // The last recorded exchange of `targetURI` (empty when there is none).
  Exchange LastRecord(const std::string& targetURI) const;

  int httpsPort = 0, httpPort = 0;
  std::string caFile, controlKey, demoUser, demoPassword;
  // A second player ("pavla") with a password made for this run.
  std::string otherUser = "pavla", otherPassword;
  std::filesystem::path recordFile, configFile;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::unique_ptr<CurlHttp> control_;
};

// The repository's portal configuration file.
std::string PortalConfigFile();

}  // namespace hopsa::test
