#include "app/common/DesktopServices.h"

#include <memory>

#include "engine/Services.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/DesktopUrlOpener.h"
#include "platform/sdl/JsonFilePreferences.h"
#include "platform/sdl/JsonlAnalytics.h"
#include "platform/sdl/SecretCredentialStore.h"

namespace hopsa {

void InstallDesktopServices(bool headless) {
  Services::ResetToDefaults();
  Application::SetPlatform(RuntimePlatform::Desktop);
  Services::SetHttp(std::make_shared<CurlHttp>());
  if (headless) return;
  Services::SetPreferences(std::make_shared<JsonFilePreferences>());
  Services::SetCredentials(std::make_shared<SecretCredentialStore>());
  Services::SetAnalytics(std::make_shared<JsonlAnalytics>());
  Services::SetUrlOpener(std::make_shared<DesktopUrlOpener>());
}

}  // namespace hopsa
