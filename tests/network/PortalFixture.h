#pragma once
// The client's tests run the real client over the real libcurl transport
// against the real local portal. One simulator serves a whole test binary
// (started at the first test that needs it); each test gets a fresh world on
// the manual clock, a fresh client session and cleared faults.
//
// Waiting for an answer is stepping frames until the channel has published
// (between frames the loop blocks on the transport, it never sleeps); the
// frame cap is generous.
//
// Every test also checks, at its end, that no password, token, session
// ticket, signature constant or signature it has seen reached the log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "network/PortalSim.h"
#include "platform/desktop/CurlHttp.h"
#include "template/network/AppConfig.h"
#include "template/network/AppState.h"
#include "template/network/Metric.h"
#include "template/network/Ranking.h"
#include "template/network/RestAPI.h"
#include "template/network/ServerStatus.h"
#include "template/network/Token.h"
#include "template/network/events/RestAPIEvent.h"
#include "template/portal/PortalConfig.h"
#include "template/portal/PortalWiring.h"
#include "template/portal/Zubrak.h"

namespace hopsa::test {

using network::RestAPI;
using Status = network::events::OperationStatus;

// Collects every publication of one channel type.
template <class Channel>
struct Catch {
  using Response = typename Channel::Response;
  explicit Catch(typename Channel::Type type) : type(type) {
    Channel::AddEventListener(type, {this, &Catch::On});
  }
  ~Catch() { Channel::RemoveEventListener(type, {this, &Catch::On}); }
  void On(const Response& r) {
    got.push_back(r);
    if (during) during(r);
  }
  typename Channel::Type type;
  std::vector<Response> got;
  std::function<void(const Response&)> during;  // runs inside the listener
};

// The simulator shared by the binary's tests.
PortalSim& SharedSim();

class PortalTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The build settings of the repository's configuration file, pointed at
  // the simulator.
  PortalConfig SimConfig() const;
  // The bootstrap object: Zubrak and RestAPI, with the configuration copied
  // and the client started (Init), as the start sequence does.
  RestAPI& StartClient(Zubrak::NetworkServicesStatus services = Zubrak::NetworkServicesStatus::ENABLED);
  // The same without Init (the channels have their host already).
  RestAPI& CreateClient(Zubrak::NetworkServicesStatus services = Zubrak::NetworkServicesStatus::ENABLED);

  // Steps frames until `done` (or the cap); true when `done`.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000);
  // Steps until every transfer has been delivered.
  bool Settle() { return StepUntil([&] { return http->InFlight() == 0; }); }

  // Calls `start` and waits for one publication on the operation's channel.
  template <class Op>
  typename Op::Channel::Response Await(const std::function<void()>& start) {
    Catch<typename Op::Channel> c(Op::kType);
    start();
    EXPECT_TRUE(StepUntil([&] { return !c.got.empty(); })) << Op::kName << ": no answer";
    return c.got.empty() ? typename Op::Channel::Response{} : c.got.front();
  }

  // A fresh token (createToken), and one with the demo user logged in.
  std::string NewToken();
  std::string LoggedInToken();

  // Texts that must never reach the log.
  void Secret(const std::string& text) {
    if (text.size() >= 4) secrets_.insert(text);
  }
  void SecretNumber(int64_t n) { Secret(std::to_string(n)); }

  PortalSim& sim() { return SharedSim(); }
  std::shared_ptr<CurlHttp> http;
  std::optional<LogCapture> log;

 private:
  std::set<std::string> secrets_;
};

}  // namespace hopsa::test
