#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "template/network/ClientSettings.h"
#include "template/network/RestAPI.h"
#include "template/network/events/ChannelHost.h"

namespace hopsa {

// The portal template's bootstrap, placed in the home scene (build index 1)
// on the same object as the service client (RestAPI, added first). Its
// configuration: the target platform (which decides the form of the service
// address), the switch that allows or forbids every portal service call,
// the version texts and the static references to the bootstrap singleton and
// its service client. The analytics only read these; the start sequence is
// their only writer. Platform, NetworkServices and restApi are views of the
// service client's own settings and reference: the start sequence gives the
// client its platform and switch (the client never reads the bootstrap).
//
// START SEQUENCE (at creation)
//   1. not in build index 1: inert (no singleton, not kept)
//   2. track "HomeOpen" (also a copy that is then discarded)
//   3. DetectSingleton: the first becomes `instance` and is kept across loads;
//      a later copy destroys its object (with its RestAPI) and stops
//   4. CopyConfiguration: Platform and NetworkServices from the editor values,
//      into the client's settings
//   5. InitRestAPI: with services ENABLED, RestAPI.Init (publishes INIT);
//      DISABLED switches the service client off (no INIT)
//   6. InitWebGL, in a browser only: token, server choice and login from the page
//
// THE PAGE BRIDGE (the engine's page bridge; "elsewhere" = no page: a trace
// line and a neutral answer)
//   GetToken / GetTargetServer / GetAppConfig   queries; "" elsewhere
//   ShowContestForm(score)                      elsewhere publishes CONTEST_FORM_CLOSED at once
//   page -> game "SoundMute" (true/false)       master volume 0 or 1
//   page -> game "ContestFormClosed"            publishes CONTEST_FORM_CLOSED
class Zubrak : public MarkedComponent<network::events::BootstrapChannelHost> {
  HOPSA_TYPE(Zubrak, MarkedComponent<network::events::BootstrapChannelHost>)
 public:
  // The configured target of the build, not a detection (the client's own
  // enumerations, ClientSettings.h).
  using TargetPlatform = network::TargetPlatform;
  using NetworkServicesStatus = network::NetworkServicesStatus;

  static inline const std::string templateVersion = "4.3.2";

  // Authored values; a new bootstrap takes them from the build settings
  // (PortalConfig::Current()).
  TargetPlatform platformEditor = TargetPlatform::WEBGL;
  NetworkServicesStatus networkServicesEditor = NetworkServicesStatus::DISABLED;
  std::string gameVersion = "1.0.0";

  // The bootstrap singleton, and the service client on its object (the
  // client's own reference, which its Init sets too).
  static inline Ref<Zubrak> instance;
  static inline Ref<network::RestAPI>& restApi = network::RestAPI::instance;

  // WEBGL and DISABLED until the start sequence has copied them (read from
  // the client's settings).
  static TargetPlatform Platform() { return network::RestAPI::Settings().platform; }
  static NetworkServicesStatus NetworkServices() { return network::RestAPI::Settings().networkServices; }

  Zubrak();

  void Awake() override;  // the start sequence

  // True when this object became the singleton (step 3).
  bool DetectSingleton();
  // The start sequence's copy of this object's editor values into Platform
  // and NetworkServices, which are the client's settings (step 4).
  void CopyConfiguration();
  void InitRestAPI();  // step 5
  void InitWebGL();    // step 6

  // ---- the page bridge ----
  static std::string GetToken();
  static std::string GetTargetServer();
  static std::string GetAppConfig();
  static void ShowContestForm(int32_t score);
  // Messages from the page (the bridge routes them here by name).
  void SoundMute(const std::string& value);
  void ContestFormClosed();
  // True when the game runs inside the portal's page.
  static bool InBrowser();

  // Back to the values of static initialisation (tests and tools that run
  // several sessions in one process): the singleton, the client reference
  // and what the start sequence gave the client.
  static void ResetStaticState();

 private:
  // When true, the page bridge's trace lines are logged; fixed at build time.
  static constexpr bool verbose = false;
  static void Trace(const std::string& message);
};

// "true" or "false" in any letter case, blanks around ignored; nothing for
// any other text (the page's mute message).
std::optional<bool> ReadPageFlag(std::string_view value);

}  // namespace hopsa
