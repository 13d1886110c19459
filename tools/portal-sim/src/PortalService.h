// The fourteen operations of the portal's JSON service, answered from the
// store. Every refusal of a readable request is an ordinary answer (HTTP 200):
// login answers "fail", the token queries answer "dead" or "noaction", the
// other ten answer status "ERROR" with a `code` text saying why.
#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Envelope.h"
#include "PasswordHasher.h"
#include "PortalStore.h"
#include "SimClock.h"

namespace hopsa::portalsim {

struct ServiceSettings {
  int32_t planck = 0;        // the mixing constant of the counter signature
  int64_t tokenIdleMs = 0;   // a token unused for longer is dead; 0: never
};

struct HttpAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// A new random session token: 128 bits as 32 hexadecimal digits.
std::string NewToken();
// What the store keeps instead of a token.
std::string TokenHash(std::string_view token);
// The signature the client sends with an increment: planck XOR ticket, plus
// the increment, in 32-bit two's-complement arithmetic.
int32_t CounterSignature(int32_t planck, int32_t ticket, int32_t increment);

class PortalService {
 public:
  PortalService(PortalStore& store, PasswordHasher& hasher, SimClock& clock, ServiceSettings settings);

  // The answer's data record for a request whose envelope was read.
  nlohmann::ordered_json Answer(const Request& request);

  // Envelope and operation in one: 400 with a short text for a refused
  // envelope, otherwise 200 with the answer envelope.
  HttpAnswer Serve(std::string_view service, std::string_view body);

  const ServiceSettings& Settings() const { return settings_; }

  // A visit of the portal's page: a new token of application `appUuid`,
  // logged in as `userName`, and the app-config record of that session
  // (as getAppConfig answers it). Absent for an unknown application or user.
  struct VisitAnswer {
    std::string token;
    nlohmann::ordered_json appConfig;
  };
  std::optional<VisitAnswer> Visit(const std::string& appUuid, const std::string& userName);

 private:
  nlohmann::ordered_json CreateToken(const nlohmann::json& d);
  nlohmann::ordered_json GetStatus(const nlohmann::json& d);
  nlohmann::ordered_json KillToken(const nlohmann::json& d);
  nlohmann::ordered_json Login(const nlohmann::json& d);
  nlohmann::ordered_json GetAppConfig(const nlohmann::json& d);
  nlohmann::ordered_json GetServerStatus(const nlohmann::json& d);
  nlohmann::ordered_json GetAppStates(const nlohmann::json& d);
  nlohmann::ordered_json SaveAppState(const nlohmann::json& d);
  nlohmann::ordered_json LoadAppState(const nlohmann::json& d);
  nlohmann::ordered_json RemoveAppState(const nlohmann::json& d);
  nlohmann::ordered_json GetRanking(const nlohmann::json& d);
  nlohmann::ordered_json SaveRank(const nlohmann::json& d);
  nlohmann::ordered_json GetCounter(const nlohmann::json& d);
  nlohmann::ordered_json IncrementCounter(const nlohmann::json& d);

  std::optional<Session> LiveSession(const nlohmann::json& d);

  PortalStore& store_;
  PasswordHasher& hasher_;
  SimClock& clock_;
  ServiceSettings settings_;
  std::atomic<uint32_t> createdTokens_{0};
};

}  // namespace hopsa::portalsim
