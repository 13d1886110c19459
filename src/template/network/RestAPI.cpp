/*
 * Keeps the client's session in static members and starts its services. The constructor takes the
 * UUID from the settings, and Init then makes the object current, checks that UUID and announces
 * the outcome. Token and UUID calls go through the current instance, while credentials, settings
 * and the server choice are static and work without one. Url is assembled afresh on each call, so
 * a later Configure changes the next address.
 */
#include "template/network/RestAPI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "template/network/AppConfig.h"
#include "template/network/AppState.h"
#include "template/network/Metric.h"
#include "template/network/Ranking.h"
#include "template/network/ServerStatus.h"
#include "template/network/Token.h"
#include "template/network/Validator.h"
#include "template/network/events/RestAPIEvent.h"

namespace hopsa::network {

// The UUID is copied once, here: Configure must run before construction, because a later call
// leaves uuidEditor as it was.
RestAPI::RestAPI() { uuidEditor = settings_.applicationUuid; }

void RestAPI::SetCredentials(data::Credentials credentials) {
  credentials_ = std::move(credentials);
  // Without an instance the record is still stored; only the mirror is skipped, and Init does not
  // fill it in later.
  if (RestAPI* api = instance.get()) api->userEditor = credentials_.user;
}

std::string RestAPI::Token() {
  RestAPI* api = instance.get();
  return api ? api->tokenEditor : std::string();
}

void RestAPI::SetToken(std::string token) {
  if (RestAPI* api = instance.get()) api->tokenEditor = std::move(token);
}

std::string RestAPI::Uuid() {
  RestAPI* api = instance.get();
  return api ? api->uuidEditor : std::string();
}

std::string RestAPI::Url() {
  const ClientSettings& config = settings_;
  // Gives a pointer so that a server value outside the enum yields null, which leads Url to its
  // empty result.
  auto host = [&](TargetServer server) -> const std::string* {
    switch (server) {
      case TargetServer::PRODUCTION: return &config.productionHost;
      case TargetServer::TEST: return &config.testHost;
    }
    return nullptr;
  };
  switch (config.platform) {
    case TargetPlatform::MOBILE:
      if (const std::string* h = host(serverMobile_)) return "https://" + *h + kPathPattern;
      break;
    case TargetPlatform::WEBGL:
      if (const std::string* h = host(ServerWebGL)) return "//" + *h + kPathPattern;
      break;
  }
  return {};
}

void RestAPI::Init() {
  // Set before the UUID check, so Token and Uuid work for INIT listeners even when the outcome is
  // ERROR.
  instance = this;
  serverMobile_ = serverMobileEditor;
  events::RestAPIEvent::Response response;
  if (tools::Validator::IsUuid(uuidEditor)) {
    // Must precede the publication: listeners run inside InvokeEvent and may use the services at
    // once.
    AddServices();
    response.eventStatus = events::SimpleStatus::OK;
  } else {
    Log::Warning("UUID is not valid!");
    response.eventStatus = events::SimpleStatus::ERROR;
  }
  events::RestAPIEvent::InvokeEvent(events::RestAPIEvent::Type::INIT, response);
}

void RestAPI::AddServices() {
  GameObject& host = gameObject();
  tokenService = &host.AddComponent<network::Token>();
  appConfigService = &host.AddComponent<network::AppConfig>();
  serverStatusService = &host.AddComponent<network::ServerStatus>();
  appStateService = &host.AddComponent<network::AppState>();
  rankingService = &host.AddComponent<network::Ranking>();
  metricService = &host.AddComponent<network::Metric>();
}

void RestAPI::ResetStaticState() {
  // From here Token and Uuid read "", though the component's own editor fields are untouched.
  instance.reset();
  tokenService.reset();
  appConfigService.reset();
  serverStatusService.reset();
  appStateService.reset();
  rankingService.reset();
  metricService.reset();
  ServerWebGL = TargetServer::PRODUCTION;
  UserLogged = false;
  SessionTicket = 0;
  serverMobile_ = TargetServer::PRODUCTION;
  credentials_ = data::Credentials();
}

const char* EnumName(TargetPlatform platform) {
  switch (platform) {
    case TargetPlatform::WEBGL: return "WEBGL";
    case TargetPlatform::MOBILE: return "MOBILE";
  }
  // Reached only by a value cast from outside the enum.
  return "?";
}

const char* EnumName(NetworkServicesStatus status) {
  switch (status) {
    case NetworkServicesStatus::DISABLED: return "DISABLED";
    case NetworkServicesStatus::ENABLED: return "ENABLED";
  }
  return "?";
}

const char* EnumName(RestAPI::TargetServer server) {
  switch (server) {
    case RestAPI::TargetServer::PRODUCTION: return "PRODUCTION";
    case RestAPI::TargetServer::TEST: return "TEST";
  }
  return "?";
}

}  // namespace hopsa::network
