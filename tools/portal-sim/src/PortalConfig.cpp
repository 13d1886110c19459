/*
 * Reads the portal configuration from a file or a text and checks it field by field in a fixed
 * order, stopping at the first field that is absent, of the wrong type or outside its allowed
 * values. The result holds either a complete config or an error that starts with the file's name.
 */
#include "PortalConfig.h"

#include <climits>

#include "DataFolder.h"
#include "JsonText.h"
#include "PortalStore.h"

namespace hopsa::portalsim {

ConfigReading ReadPortalConfig(const std::filesystem::path& path) {
  std::optional<std::string> text = ReadFile(path, 1u << 20);
  if (!text) return {std::nullopt, path.string() + ": cannot be read"};
  return ParsePortalConfig(*text, path.string());
}

ConfigReading ParsePortalConfig(const std::string& text, const std::string& fileName) {
  ConfigReading reading;
  StrictJson parsed = ParseStrictJson(text);
  if (!parsed.value || !parsed.value->is_object()) {
    reading.error = fileName + ": " + (parsed.value ? "must hold one JSON object" : parsed.error);
    return reading;
  }
  const nlohmann::json& j = *parsed.value;
  PortalConfig c;
  // Returns a copy of `reading` whose config is still absent, so a check can end with one return.
  auto fail = [&](const char* field, const char* allowed) {
    reading.error = fileName + ": field \"" + field + "\" must be " + allowed;
    return reading;
  };
  // False for an absent member and for one that is not a string; `out` is then left as it was.
  auto text_of = [&](const char* field, std::string& out) {
    if (!j.contains(field) || !j[field].is_string()) return false;
    out = j[field].get<std::string>();
    return true;
  };
  // NormaliseUuid serves as a test here and its result is dropped, so the config keeps the file's
  // spelling, braces and capitals included.
  if (!text_of("applicationUuid", c.applicationUuid) || !NormaliseUuid(c.applicationUuid)) {
    return fail("applicationUuid", "a UUID text (8-4-4-4-12 hexadecimal digits)");
  }
  if (!j.contains("planck") || !j["planck"].is_number_integer() || j["planck"].get<int64_t>() < INT32_MIN ||
      j["planck"].get<int64_t>() > INT32_MAX) {
    return fail("planck", "a 32-bit signed integer");
  }
  c.planck = j["planck"].get<int32_t>();
  if (!text_of("productionHost", c.productionHost) || c.productionHost.empty()) {
    return fail("productionHost", "a host name with an optional port, e.g. \"127.0.0.1:8443\"");
  }
  if (!text_of("testHost", c.testHost) || c.testHost.empty()) {
    return fail("testHost", "a host name with an optional port, e.g. \"127.0.0.1:8443\"");
  }
  if (!text_of("portalWebAddress", c.portalWebAddress) ||
      (c.portalWebAddress.rfind("https://", 0) != 0 && c.portalWebAddress.rfind("http://", 0) != 0)) {
    return fail("portalWebAddress", "an http:// or https:// address");
  }
  if (!text_of("networkServices", c.networkServices) ||
      (c.networkServices != "ENABLED" && c.networkServices != "DISABLED")) {
    return fail("networkServices", "\"ENABLED\" or \"DISABLED\"");
  }
  if (!text_of("platform", c.platform) || (c.platform != "MOBILE" && c.platform != "WEBGL")) {
    return fail("platform", "\"MOBILE\" or \"WEBGL\"");
  }
  if (!text_of("gameVersion", c.gameVersion) || c.gameVersion.empty()) {
    return fail("gameVersion", "a non-empty version text, e.g. \"1.0.0\"");
  }
  reading.config = c;
  return reading;
}

}  // namespace hopsa::portalsim
