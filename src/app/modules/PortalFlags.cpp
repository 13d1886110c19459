// The portal's flags of the game: which configuration file, and which portal
// host a run talks to.
//   --config FILE           the portal configuration (else HOPSA_CONFIG, else
//                           Config/portal.json of the asset folder)
//   --portal-host HOST:PORT replaces both configured hosts (else HOPSA_PORTAL_HOST)
#include <cstdlib>
#include <optional>
#include <string>

#include "app/common/AppOptions.h"
#include "app/common/CommandLine.h"
#include "app/common/GameSetup.h"
#include "template/portal/PortalConfig.h"

namespace hopsa {
namespace {
std::optional<std::string> gConfig, gHost;

// Before the first scene: the service client is given its part of the
// settings here; the bootstrap reads its own when the home scene creates it.
bool ApplyPortalSettings(const AppOptions&, std::string& error) {
  const std::string file = PortalConfig::Locate(gConfig);
  auto config = PortalConfig::Load(file, error);
  if (!config) return false;
  std::optional<std::string> host = gHost;
  if (!host)
    if (const char* env = std::getenv("HOPSA_PORTAL_HOST"); env && *env) host = env;
  if (host) config->productionHost = config->testHost = *host;
  PortalConfig::SetCurrent(*config);
  return true;
}

GameSetupRegistrar gRegistrar{{
    .name = "Portal",
    .order = 2,
    .addFlags =
        [](CommandLine& cl) {
          gConfig.reset();
          gHost.reset();
          cl.Text("config", "FILE", "the portal configuration file (default: HOPSA_CONFIG, else the assets' own)",
                  gConfig);
          cl.Text("portal-host", "HOST:PORT", "the portal to talk to (default: HOPSA_PORTAL_HOST, else the configured)",
                  gHost);
        },
    .scenes = nullptr,
    .checkOptions = nullptr,
    .beforeFirstScene = ApplyPortalSettings,
}};

}  // namespace
}  // namespace hopsa
