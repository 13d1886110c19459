/*
 * Keeps the run's portal settings and reads them from a JSON file. The settings live in two
 * places: SetCurrent hands the service client its four fields and stores the rest here, and
 * Current joins both parts into one copy. Locate picks the path, Load reads the text and Parse
 * checks it field by field; none of the three changes the current settings, so a caller passes the
 * result to SetCurrent.
 */
#include "template/portal/PortalConfig.h"
#include "engine/JsonText.h"

#include "engine/FileText.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/Resources.h"
#include "template/network/RestAPI.h"
#include "template/network/Validator.h"

namespace hopsa {

namespace {

// The four client fields stay blank in here; read the settings through Current, which fills them
// in.
PortalConfig& Stored() {
  static PortalConfig config;
  return config;
}

// host[:port]: nothing that would change the address's path, query or user.
bool IsHost(const std::string& host) {
  if (host.empty()) return false;
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and be
  // refused as a control character.
  for (char c : host)
    if (c == '/' || c == '?' || c == '#' || c == '@' || c == '\\' || static_cast<unsigned char>(c) <= ' ') return false;
  return true;
}

}  // namespace

PortalConfig PortalConfig::Current() {
  PortalConfig config = Stored();
  const network::ClientSettings& client = network::RestAPI::Settings();
  config.applicationUuid = client.applicationUuid;
  config.planck = client.planck;
  config.productionHost = client.productionHost;
  config.testHost = client.testHost;
  return config;
}

void PortalConfig::SetCurrent(PortalConfig config) {
  // Starting from the client's present settings keeps the fields that are not set here, its
  // platform and switch among them.
  network::ClientSettings client = network::RestAPI::Settings();
  // Each exchange leaves a blank behind, so the signature constant does not stay in the stored
  // copy as well.
  client.applicationUuid = std::exchange(config.applicationUuid, {});
  client.planck = std::exchange(config.planck, 0);
  client.productionHost = std::exchange(config.productionHost, {});
  client.testHost = std::exchange(config.testHost, {});
  network::RestAPI::Configure(std::move(client));
  Stored() = std::move(config);  // the rest; the client keeps its part
}

std::optional<PortalConfig> PortalConfig::Parse(std::string_view text, const std::string& fileName,
                                                std::string& error) {
  nlohmann::ordered_json j;
  try {
    j = hopsa::ParseJson(text);
  } catch (const nlohmann::ordered_json::parse_error& e) {
    // The parser's own message quotes the text it read, planck included.
    error = fileName + ": not valid JSON (at byte " + std::to_string(e.byte) + ")";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = fileName + ": must hold one JSON object";
    return std::nullopt;
  }
  auto refuse = [&](const char* field, const char* allowed) {
    error = fileName + ": field \"" + field + "\" must be " + allowed;
    return std::nullopt;
  };
  auto text_of = [&](const char* field, std::string& out) {
    auto it = j.find(field);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  PortalConfig c;
  // Fields are checked in this order and the first refused one ends the parse, so the error names
  // a single field.
  if (!text_of("applicationUuid", c.applicationUuid) || !tools::Validator::IsUuid(c.applicationUuid))
    return refuse("applicationUuid", "a UUID text (8-4-4-4-12 hexadecimal digits)");
  auto planck = j.find("planck");
  // JSON integers of 0 and up are held as unsigned, and one past the int64_t range wraps when read
  // as signed: 18446744073709551615 reads as -1 and passes both signed tests. The unsigned test
  // refuses it.
  if (planck == j.end() || !planck->is_number_integer() || planck->get<int64_t>() < INT32_MIN ||
      planck->get<int64_t>() > INT32_MAX || (planck->is_number_unsigned() && planck->get<uint64_t>() > INT32_MAX))
    return refuse("planck", "a 32-bit signed integer");
  c.planck = planck->get<int32_t>();
  if (!text_of("productionHost", c.productionHost) || !IsHost(c.productionHost))
    return refuse("productionHost", "a host name with an optional port, e.g. \"127.0.0.1:8443\"");
  if (!text_of("testHost", c.testHost) || !IsHost(c.testHost))
    return refuse("testHost", "a host name with an optional port, e.g. \"127.0.0.1:8443\"");
  // rfind from position 0 can match only at the start, so this is a prefix test, and a
  // case-sensitive one.
  if (!text_of("portalWebAddress", c.portalWebAddress) ||
      (c.portalWebAddress.rfind("https://", 0) != 0 && c.portalWebAddress.rfind("http://", 0) != 0))
    return refuse("portalWebAddress", "an http:// or https:// address");
  std::string word;
  if (!text_of("networkServices", word) || (word != "ENABLED" && word != "DISABLED"))
    return refuse("networkServices", "\"ENABLED\" or \"DISABLED\"");
  c.networkServices =
      word == "ENABLED" ? Zubrak::NetworkServicesStatus::ENABLED : Zubrak::NetworkServicesStatus::DISABLED;
  if (!text_of("platform", word) || (word != "MOBILE" && word != "WEBGL"))
    return refuse("platform", "\"MOBILE\" or \"WEBGL\"");
  c.platform = word == "MOBILE" ? Zubrak::TargetPlatform::MOBILE : Zubrak::TargetPlatform::WEBGL;
  if (!text_of("gameVersion", c.gameVersion) || c.gameVersion.empty())
    return refuse("gameVersion", "a non-empty version text, e.g. \"1.0.0\"");
  return c;
}

std::optional<PortalConfig> PortalConfig::Load(const std::string& path, std::string& error) {
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

std::string PortalConfig::Locate(const std::optional<std::string>& flag) {
  // An empty flag or variable counts as not given and falls through to the next source.
  if (flag && !flag->empty()) return *flag;
  if (const char* env = std::getenv("HOPSA_CONFIG"); env && *env) return env;
  return Resources::FilePath("Config/portal.json");
}

}  // namespace hopsa
