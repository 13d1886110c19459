/*
 * Builds and clears the world around each portal test and drives the client frame by frame. SetUp
 * resets static state, points the configuration at the shared simulator and installs the transport
 * and the log capture; TearDown scans that capture for the collected secrets before it takes
 * everything down again. In between, a test creates a client and starts operations through Await,
 * while StepUntil alternates between the transport and the engine's frames until the answer is
 * published.
 */
#include "network/PortalFixture.h"

namespace hopsa::test {

PortalSim& SharedSim() {
  // Lives until the binary exits; its destructor stops the simulator.
  static PortalSim sim;
  return sim;
}

void PortalTest::SetUp() {
  EngineTest::SetUp();
  Zubrak::ResetStaticState();
  RestAPI::ResetStaticState();
  PortalConfig::SetCurrent(SimConfig());
  ASSERT_TRUE(sim().ClearFaults());
  http = std::make_shared<CurlHttp>(sim().caFile);
  Services::SetHttp(http);
  log.emplace();
  Secret(sim().demoPassword);
  SecretNumber(SimConfig().planck);
}

// The scan comes first because it needs the session's static values and the captured log, and both
// are reset further down.
void PortalTest::TearDown() {
  // What a test saw of the session is secret too.
  Secret(RestAPI::Token());
  if (RestAPI::SessionTicket != 0) SecretNumber(RestAPI::SessionTicket);
  for (const LogEntry& line : log->Entries())
    for (const std::string& secret : secrets_)
      if (size_t at = line.text.find(secret); at != std::string::npos)
        ADD_FAILURE() << "a secret reached the log: " << std::string(line.text).replace(at, secret.size(), "***");
  log.reset();
  EngineTest::TearDown();
  Services::ResetToDefaults();
  http.reset();
  Zubrak::ResetStaticState();
  RestAPI::ResetStaticState();
  PortalConfig::SetCurrent(PortalConfig());
}

PortalConfig PortalTest::SimConfig() const {
  std::string error;
  std::optional<PortalConfig> config = PortalConfig::Load(PortalConfigFile(), error);
  if (!config) throw std::runtime_error(error);
  config->productionHost = config->testHost = SharedSim().Host();
  // Platform and services are set here so that the tests do not depend on what the configuration
  // file chooses.
  config->platform = Zubrak::TargetPlatform::MOBILE;
  config->networkServices = Zubrak::NetworkServicesStatus::ENABLED;
  return *config;
}

RestAPI& PortalTest::StartClient(Zubrak::NetworkServicesStatus services) {
  RestAPI& api = CreateClient(services);
  api.Init();
  return api;
}

RestAPI& PortalTest::CreateClient(Zubrak::NetworkServicesStatus services) {
  WirePortal({.bootstrap = [&](Zubrak& z) { z.networkServicesEditor = services; }, .adopt = true});
  return *RestAPI::instance;
}

bool PortalTest::StepUntil(const std::function<bool()>& done, int maxFrames) {
  // `done` is tested before each frame, so a condition that already holds costs no frame.
  for (int i = 0; i < maxFrames && !done(); ++i) {
    http->WaitForFinished(0.05);
    backend.StepFrame();
  }
  return done();
}

std::string PortalTest::NewToken() {
  auto r = Await<network::Token_CreateToken>([] { RestAPI::tokenService->CreateToken(RestAPI::Uuid()); });
  EXPECT_EQ(r.eventStatus, Status::OK);
  Secret(RestAPI::Token());
  return RestAPI::Token();
}

std::string PortalTest::LoggedInToken() {
  std::string token = NewToken();
  // NewToken has finished its own Await before this one starts, so the login goes out with a token
  // the portal has issued.
  auto r = Await<network::Token_Login>([&] {
    RestAPI::tokenService->Login({sim().demoUser, sim().demoPassword}, token);
  });
  EXPECT_EQ(r.eventStatus, Status::OK);
  return token;
}

}  // namespace hopsa::test
