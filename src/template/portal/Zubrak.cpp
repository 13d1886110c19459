/*
 * Starts the portal shell in the home scene and links the game with the hosting page. Awake runs
 * the start sequence for the object that becomes the singleton: the client gets its platform and
 * switch, is started or disabled, takes over the page's token, server and login, and then two page
 * messages are claimed. Questions to the page go through its bridge; outside a browser they are
 * only traced and give empty text.
 */
#include "template/portal/Zubrak.h"

#include <cctype>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "template/network/Operations.h"
#include "template/network/RestAPI.h"
#include "template/network/events/IntegrativeContainerEvent.h"
#include "template/portal/PageMessages.h"
#include "template/portal/PortalConfig.h"
#include "template/portal/Tracker.h"

namespace hopsa {

// The values are copied once, at creation, so PortalConfig::SetCurrent must run before the
// component is made. The reference binds to a temporary, which lives to the end of the
// constructor.
Zubrak::Zubrak() {
  const PortalConfig& config = PortalConfig::Current();
  platformEditor = config.platform;
  networkServicesEditor = config.networkServices;
  gameVersion = config.gameVersion;
}

void Zubrak::Awake() {
  if (SceneManager::ActiveSceneIndex() != 1) return;  // inert anywhere but the home scene
  Tracker::Track(Tracker::Action::HOME_OPEN);          // before the singleton check: every copy counts
  if (!DetectSingleton()) return;
  // The client must have its platform and switch before the next call starts it.
  CopyConfiguration();
  InitRestAPI();
  InitWebGL();
  PageMessages::Route("SoundMute", this, [](Zubrak& z, const std::string& v) { z.SoundMute(v); });
  PageMessages::Route("ContestFormClosed", this, [](Zubrak& z, const std::string&) { z.ContestFormClosed(); });
}

bool Zubrak::DetectSingleton() {
  if (!instance) {
    instance = this;
    DontDestroyOnLoad(gameObject());
    return true;
  }
  // A second object is destroyed whole, with any client on it. The singleton itself, asked again,
  // is kept but still gets false, so its start sequence does not run twice.
  if (instance.get() != this) Destroy(&gameObject());
  return false;
}

void Zubrak::InitRestAPI() {
  network::RestAPI* api = gameObject().GetComponent<network::RestAPI>();
  restApi = api;
  if (!api) return;
  if (NetworkServices() == NetworkServicesStatus::ENABLED)
    api->Init();
  else
    api->SetEnabled(false);
}

void Zubrak::InitWebGL() {
  if (!InBrowser()) return;
  network::RestAPI::SetToken(GetToken());
  const std::string server = GetTargetServer();
  // Any other answer, an empty one included, leaves the server choice unchanged.
  if (server == "TEST") network::RestAPI::ServerWebGL = network::RestAPI::TargetServer::TEST;
  if (server == "PRODUCTION") network::RestAPI::ServerWebGL = network::RestAPI::TargetServer::PRODUCTION;
  // An empty or unreadable configuration leaves the login as it was.
  const std::string config = GetAppConfig();
  if (config.empty()) return;
  network::AppConfig_GetAppConfig::ResponseData record;
  try {
    record = network::AppConfig_GetAppConfig::ResponseConfig(config);
  } catch (const std::exception&) {
    Log::Warning("Zubrak: the page's app config cannot be read; the login stays as it was");
    return;
  }
  // A missing flag counts as false too.
  const std::optional<bool> logged = record.player.logged ? ReadPageFlag(*record.player.logged) : false;
  network::RestAPI::UserLogged = logged.value_or(false);  // any other word counts as false
  network::data::Credentials credentials;
  credentials.user = record.player.nick.value_or("");
  network::RestAPI::SetCredentials(credentials);
  network::RestAPI::SessionTicket = record.flashvars.sessionTicket;
}

bool Zubrak::InBrowser() {
  return Application::platform() == RuntimePlatform::WebGL && Services::PageBridge().Available();
}

void Zubrak::Trace(const std::string& message) {
  if (verbose) Log::Info(message);
}

std::string Zubrak::GetToken() {
  if (!InBrowser()) {
    Trace("Unity -> Integrative Container -> Unity: GetToken()");
    return "";
  }
  return Services::PageBridge().Query("GetToken").value_or("");
}

std::string Zubrak::GetTargetServer() {
  if (!InBrowser()) {
    Trace("Unity -> Integrative Container -> Unity: GetTargetServer()");
    return "";
  }
  return Services::PageBridge().Query("GetTargetServer").value_or("");
}

std::string Zubrak::GetAppConfig() {
  if (!InBrowser()) {
    Trace("Unity -> Integrative Container -> Unity: GetAppConfig()");
    return "";
  }
  return Services::PageBridge().Query("GetAppConfig").value_or("");
}

// In a browser the closing arrives later, as the page's ContestFormClosed message. Elsewhere no
// form opens, so the closing is published here and listeners still get their event.
void Zubrak::ShowContestForm(int32_t score) {
  if (InBrowser()) {
    Services::PageBridge().Send("ShowContestForm", std::to_string(score));
    return;
  }
  Trace("Unity -> Integrative Container: ShowContestForm( " + std::to_string(score) + " )");
  events::IntegrativeContainerEvent::InvokeEvent(events::IntegrativeContainerEventType::CONTEST_FORM_CLOSED, {});
}

void Zubrak::SoundMute(const std::string& value) { PageMessages::SoundMute(value, &Zubrak::Trace); }

void Zubrak::ContestFormClosed() {
  Trace("Integrative Container -> Unity: ContestFormClosed()");
  events::IntegrativeContainerEvent::InvokeEvent(events::IntegrativeContainerEventType::CONTEST_FORM_CLOSED, {});
}

// Trims and lower-cases before comparing: " True " gives true, while "1" or blank text gives
// nothing. The casts are needed because isspace and tolower are undefined for negative char
// values.
std::optional<bool> ReadPageFlag(std::string_view value) {
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
  std::string lower;
  for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

namespace {
void GiveClient(Zubrak::TargetPlatform platform, Zubrak::NetworkServicesStatus services) {
  // Configure takes a whole settings object, so the present one is read first and the hosts, UUID
  // and signature constant survive.
  network::ClientSettings settings = network::RestAPI::Settings();
  settings.platform = platform;
  settings.networkServices = services;
  network::RestAPI::Configure(std::move(settings));
}
}  // namespace

void Zubrak::CopyConfiguration() { GiveClient(platformEditor, networkServicesEditor); }

// Returns platform and switch to the defaults PortalConfig starts with; the client's other
// settings stay as they are.
void Zubrak::ResetStaticState() {
  instance.reset();
  restApi.reset();
  GiveClient(TargetPlatform::WEBGL, NetworkServicesStatus::DISABLED);
}

}  // namespace hopsa
