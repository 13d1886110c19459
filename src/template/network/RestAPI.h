#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "template/network/ClientSettings.h"
#include "template/network/Credentials.h"
#include "template/network/events/ChannelHost.h"

namespace hopsa::network {

class Token;
class AppConfig;
class ServerStatus;
class AppState;
class Ranking;
class Metric;

// The core of the portal service client, a component on the bootstrap's
// object (which survives scene loads, and with it the client, its six
// services and the channels they publish on). It holds the client's
// identity and session, builds the service address and, in Init, creates
// the six services and announces INIT on RestAPIEvent.
//
// The client stands alone: it owns its session (the token and user in the
// editor fields of `instance`, UserLogged, Credentials, SessionTicket) and
// is given its settings (ClientSettings.h) by whoever starts it; the portal
// shell's bootstrap and configuration configure it, never the other way.
//
// Every static member is read and written on the main thread only. Who
// writes what:
//   Token          createToken (the new token, "" when the UUID is unknown),
//                  getStatus ("" on "dead"), killToken ("" on "noaction"),
//                  the bootstrap in a browser
//   UserLogged     login (true on success, false on any failure), the
//                  bootstrap in a browser, logout
//   Credentials    login (the sent record on success, an empty one on any
//                  failure), the bootstrap in a browser, logout
//   SessionTicket  getAppConfig on success, the bootstrap in a browser
//   ServerMobile   Init only
//   ServerWebGL    the bootstrap in a browser
class RestAPI : public MarkedComponent<events::ServiceClientChannelHost> {
  HOPSA_TYPE(RestAPI, MarkedComponent<events::ServiceClientChannelHost>)
 public:
  enum class TargetServer : int32_t { PRODUCTION = 0, TEST = 1 };

  // ---- authored values ----
  TargetServer serverMobileEditor = TargetServer::PRODUCTION;
  std::string uuidEditor;   // the application's UUID; from the client's settings
  std::string tokenEditor;  // the storage behind Token
  std::string userEditor;   // a mirror of Credentials.user, for inspection

  // ---- the six services (absent until Init has created them) ----
  static inline Ref<network::Token> tokenService;
  static inline Ref<network::AppConfig> appConfigService;
  static inline Ref<network::ServerStatus> serverStatusService;
  static inline Ref<network::AppState> appStateService;
  static inline Ref<network::Ranking> rankingService;
  static inline Ref<network::Metric> metricService;

  // The client whose editor fields back Token and Uuid: set by Init (and by
  // the bootstrap's start sequence, which reads it as Zubrak::restApi).
  static inline Ref<RestAPI> instance;

  // ---- settings (read on each call) ----
  static const ClientSettings& Settings() { return settings_; }
  static void Configure(ClientSettings settings) { settings_ = std::move(settings); }

  // ---- session ----
  static inline TargetServer ServerWebGL = TargetServer::PRODUCTION;
  static inline bool UserLogged = false;
  static inline int32_t SessionTicket = 0;  // mixed into the metric signature
  static TargetServer ServerMobile() { return serverMobile_; }
  static const data::Credentials& Credentials() { return credentials_; }
  // Stores the record and copies its user into the instance's userEditor.
  static void SetCredentials(data::Credentials credentials);
  // Token and Uuid live in the editor fields of `instance`; without one,
  // Token reads "" and writes nothing.
  static std::string Token();
  static void SetToken(std::string token);
  static std::string Uuid();

  // The service address with "{0}" for the service name:
  //   platform MOBILE: "https://" + host + "/rest/{0}/amfJson"
  //   platform WEBGL:  "//" + host + "/rest/{0}/amfJson" (protocol-relative)
  // with the production or test host of the settings as ServerMobile or
  // ServerWebGL says; any other platform or server value gives "".
  static std::string Url();
  static constexpr const char* kPathPattern = "/rest/{0}/amfJson";

  // Sets `instance` and ServerMobile; with a valid uuidEditor creates
  // the six services on this object and publishes INIT with OK, otherwise
  // warns "UUID is not valid!" and publishes INIT with ERROR. Listeners run
  // before Init returns.
  void Init();

  RestAPI();

  // The session, the services and the server choice back to the values of
  // static initialisation (tests and tools that run several sessions in one
  // process); the settings stay as their writers gave them.
  static void ResetStaticState();

 private:
  void AddServices();

  static inline TargetServer serverMobile_ = TargetServer::PRODUCTION;
  static inline data::Credentials credentials_;
  static inline ClientSettings settings_;
};

const char* EnumName(RestAPI::TargetServer server);

}  // namespace hopsa::network
