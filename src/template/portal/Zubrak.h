#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "template/network/events/ChannelHost.h"

namespace hopsa {

namespace network {
class RestAPI;
}

// The portal template's bootstrap, placed in the home scene (build index 1)
// on the same object as the service client (RestAPI, added first). Its
// configuration: the target platform (which decides the form of the service
// address), the switch that allows or forbids every portal service call,
// the version texts and the static references to the bootstrap singleton and
// its service client. The service client and the analytics only read these;
// the start sequence is their only writer.
//
// START SEQUENCE (at creation)
//   1. not in build index 1: inert (no singleton, not kept)
//   2. track "HomeOpen" (also a copy that is then discarded)
//   3. DetectSingleton: the first becomes `instance` and is kept across loads;
//      a later copy destroys its object (with its RestAPI) and stops
//   4. CopyConfiguration: Platform and NetworkServices from the editor values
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
class Zubrak : public Component, public network::events::BootstrapChannelHost {
 public:
  // The configured target of the build, not a detection.
  enum class TargetPlatform : int32_t { WEBGL = 0, MOBILE = 1 };
  enum class NetworkServicesStatus : int32_t { DISABLED = 0, ENABLED = 1 };

  static inline const std::string templateVersion = "4.3.2";

  // Authored values; a new bootstrap takes them from the build settings
  // (PortalConfig::Current()).
  TargetPlatform platformEditor = TargetPlatform::WEBGL;
  NetworkServicesStatus networkServicesEditor = NetworkServicesStatus::DISABLED;
  std::string gameVersion = "1.0.0";

  // The bootstrap singleton and the service client on its object.
  static inline Ref<Zubrak> instance;
  static inline Ref<network::RestAPI> restApi;

  // WEBGL and DISABLED until the start sequence has copied them.
  static TargetPlatform Platform() { return platform_; }
  static NetworkServicesStatus NetworkServices() { return networkServices_; }

  Zubrak();

  void Awake() override;  // the start sequence

  // True when this object became the singleton (step 3).
  bool DetectSingleton();
  // The start sequence's copy of this object's editor values into Platform
  // and NetworkServices (step 4).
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
  // several sessions in one process).
  static void ResetStaticState();

 private:
  // When true, the page bridge's trace lines are logged; fixed at build time.
  static constexpr bool verbose = false;
  static void Trace(const std::string& message);
  static inline TargetPlatform platform_ = TargetPlatform::WEBGL;
  static inline NetworkServicesStatus networkServices_ = NetworkServicesStatus::DISABLED;
};

const char* EnumName(Zubrak::TargetPlatform platform);
const char* EnumName(Zubrak::NetworkServicesStatus status);

// "true" or "false" in any letter case, blanks around ignored; nothing for
// any other text (the page's mute message).
std::optional<bool> ReadPageFlag(std::string_view value);

}  // namespace hopsa
