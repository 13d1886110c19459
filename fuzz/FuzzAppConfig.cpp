// libFuzzer target: the page's configuration text (the browser build gets
// one without the envelope), read by AppConfig_GetAppConfig::ResponseConfig,
// and the player's logged word read from it.
// Property: only json::UnreadableAnswer leaves the readers.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "template/network/Operations.h"

using namespace hopsa;
using namespace hopsa::network;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  try {
    const auto config = AppConfig_GetAppConfig::ResponseConfig(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)AppConfig_GetAppConfig::PlayerLogged(config.player.logged);
  } catch (const json::UnreadableAnswer&) {
  }
  return 0;
}
