/*
 * Fills the engine's service slots for a desktop run, starting from the defaults so that whatever
 * is not replaced here stays at its default.
 */
#include "app/desktop/DesktopServices.h"

#include <memory>

#include "app/common/AppOptions.h"

#include "engine/Services.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/desktop/DesktopUrlOpener.h"
#include "platform/desktop/JsonFilePreferences.h"
#include "platform/desktop/JsonlAnalytics.h"
#include "platform/desktop/SecretCredentialStore.h"
#include "platform/desktop/ZlibCompression.h"

namespace hopsa {

void InstallDesktopServices(const AppOptions& o) {
  Services::ResetToDefaults();
  Application::SetPlatform(RuntimePlatform::Desktop);
  Services::SetHttp(std::make_shared<CurlHttp>(o.caFile.value_or("")));
  Services::SetCompression(std::make_shared<ZlibCompression>());
  // HTTP and compression are set above this return because both kinds of run need them; what
  // follows is for windowed runs and for headless ones with --persist.
  if (o.headless && !o.persist) return;
  Services::SetPreferences(std::make_shared<JsonFilePreferences>());
  Services::SetCredentials(std::make_shared<SecretCredentialStore>());
  Services::SetAnalytics(std::make_shared<JsonlAnalytics>());
  Services::SetUrlOpener(std::make_shared<DesktopUrlOpener>());
}

}  // namespace hopsa
