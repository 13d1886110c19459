// hopsa-portal-sim: the local portal server (see tools/portal-sim/README.md).
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Administration.h"
#include "Simulator.h"
#include "SimulatorOptions.h"

using namespace hopsa::portalsim;

namespace {

// A password for each --user: HOPSA_PORTAL_PASSWORD for all of them, or one
// line of standard input each, in order.
bool ReadPasswords(SimulatorOptions& options) {
  // getenv answers null when the variable is not set. A variable set to the empty text is not
  // null, so it still counts and gives each user an empty password.
  const char* fromEnvironment = std::getenv("HOPSA_PORTAL_PASSWORD");
  for (const std::string& name : options.userNames) {
    std::string password;
    if (fromEnvironment) {
      password = fromEnvironment;
    } else if (std::getline(std::cin, password)) {
      // getline removes only the '\n', so a line typed as "first\r\n" arrives as "first\r" and
      // would be hashed with the '\r' in it.
      if (!password.empty() && password.back() == '\r') password.pop_back();
    } else {
      std::fprintf(stderr,
                   "hopsa-portal-sim: no password for --user %s: set HOPSA_PORTAL_PASSWORD or give one line on "
                   "standard input\n",
                   name.c_str());
      // The first missing line ends the run: main then exits with 2 before any store is opened, so
      // users already paired with a password are not written.
      return false;
    }
    options.users.push_back({name, password});
  }
  return true;
}

int Administer(const SimulatorOptions& options) {
  Setup setup = ResolveSetup(options);
  PasswordHasher hasher(options.hashCost);
  PortalStore store(setup.dbPath);
  // This picks the four-argument overload. It runs before the listing, so --list also shows what
  // this same command added.
  std::optional<DemoLogin> demo = Administer(options, setup, store, hasher);
  if (options.list) {
    for (const Application& app : store.Applications()) {
      std::printf("app %s \"%s\" version %s, %d slots, save state %s, save score %s\n", app.uuid.c_str(),
                  app.name.c_str(), app.version.c_str(), app.maxSlots, app.saveStateEnabled ? "on" : "off",
                  app.saveScoreEnabled ? "on" : "off");
    }
    for (const User& user : store.Users()) std::printf("user %s\n", user.name.c_str());
  }
  if (demo) std::printf("demo login: %s %s\n", demo->user.c_str(), demo->password.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl = ParseCommandLine(argc, argv);
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  // Help is tested first, so an empty options here means a refused command line, with the reason
  // in cl.error.
  if (!cl.options) {
    std::fprintf(stderr, "hopsa-portal-sim: %s (see --help)\n", cl.error.c_str());
    return 2;
  }
  SimulatorOptions options = std::move(*cl.options);
  if (!ReadPasswords(options)) return 2;
  try {
    if (options.admin) return Administer(options);

    // SIGINT and SIGTERM are taken by this thread alone, with sigwait, so
    // that the servers stop cleanly; every thread started later inherits the
    // blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This must come before the Simulator is made: a thread already running with the signals
    // unblocked could take SIGTERM and end the process at once, without Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Simulator simulator(std::move(options));
    simulator.Start([](const Endpoints& e) {
      std::printf("https://127.0.0.1:%d\nhttp://127.0.0.1:%d\nca: %s\ncontrol: %s\n", e.httpsPort, e.httpPort,
                  e.caFile.c_str(), e.controlKey.c_str());
      if (e.demoLogin) std::printf("demo login: %s %s\n", e.demoLogin->user.c_str(), e.demoLogin->password.c_str());
      // Standard output into a pipe is buffered in blocks. Since this thread then sleeps in
      // sigwait, a waiting reader would see nothing without the flush.
      std::fflush(stdout);
    });
    int signal = 0;
    // A signal that arrived during Start is still pending because it was blocked, so sigwait
    // returns at once.
    sigwait(&stopSignals, &signal);
    simulator.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hopsa-portal-sim: %s\n", e.what());
    return 1;
  }
  return 0;
}
