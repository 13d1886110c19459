// libFuzzer target: request bodies into the envelope reader and the operation
// handlers, as the HTTP layer hands them over, against an in-memory store.
//
// Input: the first byte picks the service (modulo 7: the six services, and 6
// for the control endpoint's commands); the rest is the body. In the body,
// "@TOKEN@" stands for a live token with a user logged in and "@GUEST@" for
// a live token without one, so that inputs reach the paths behind a session.
//
// Besides "no crash, no sanitizer report, no exception", each input checks:
// a 200 answer is an answer envelope with exactly one data record; any other
// answer is a 400 text; and in the masked form of the body that goes to the
// record file, every "password" member of valid JSON reads "***".
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ControlCommands.h"
#include "JsonText.h"
#include "PasswordHasher.h"
#include "PortalService.h"
#include "PortalStore.h"
#include "SimClock.h"

using namespace hopsa::portalsim;

namespace {

constexpr const char* kServices[] = {"Token", "AppConfig", "ServerStatus", "AppState", "Ranking", "Metric"};
constexpr const char* kAppUuid = "bfc16a7f-db9b-4c68-ac2b-958b65939031";

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "property broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

struct Fixture {
  PortalStore store{":memory:"};
  PasswordHasher hasher{HashCost::Min};
  SimClock clock;
  // Sessions idle out after an hour of the fuzz clock, which moves a second
  // per input: the fuzzer's own tokens are swept out and the store stays small.
  PortalService service{store, hasher, clock, ServiceSettings{1289409687, 3600 * 1000}};
  FaultPlan faults;
  SimClock controlClock;
  int64_t userId = 0;
  std::string user = NewToken();
  std::string guest = NewToken();

  Fixture() {
    Application app;
    app.uuid = kAppUuid;
    app.maxSlots = 10;
    store.PutApplication(app);
    store.PutUser("player", hasher.Hash("pw"));
    userId = store.FindUser("player")->id;
  }

  // Makes the two tokens alive again if an input killed them or they idled out.
  void Revive() {
    int64_t now = clock.NowMs();
    if (!store.UseSession(TokenHash(user), now, 3600 * 1000)) {
      user = NewToken();
      store.CreateSession(TokenHash(user), kAppUuid, 12345, now);
      store.BindUser(TokenHash(user), userId);
    }
    if (!store.UseSession(TokenHash(guest), now, 3600 * 1000)) {
      guest = NewToken();
      store.CreateSession(TokenHash(guest), kAppUuid, -7, now);
    }
  }
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void CheckMasked(const nlohmann::json& value, const std::string& raw) {
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      if (key == "password" && member != "***") Fail("a password survived masking", raw);
      CheckMasked(member, raw);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) CheckMasked(item, raw);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture* fixture = new Fixture();
  if (size == 0) return 0;
  Fixture& f = *fixture;
  f.clock.Advance(1000);
  f.Revive();

  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  ReplaceAll(body, "@TOKEN@", f.user);
  ReplaceAll(body, "@GUEST@", f.guest);

  unsigned pick = data[0] % 7;
  if (pick == 6) {
    ControlResult r = ApplyControl(body, f.faults, f.controlClock);
    if (!r.ok && r.error.empty()) Fail("a refused control command without a reason", body);
    f.faults.Clear();
    return 0;
  }

  HttpAnswer answer = f.service.Serve(kServices[pick], body);
  if (answer.status == 200) {
    nlohmann::json parsed = nlohmann::json::parse(answer.body, nullptr, false);
    if (parsed.is_discarded() || parsed["version"] != 3 || !parsed["headers"].is_array() ||
        parsed["bodies"].size() != 1 || parsed["bodies"][0]["data"].size() != 1 ||
        !parsed["bodies"][0]["data"][0].is_object()) {
      Fail("a 200 answer is not an answer envelope", answer.body);
    }
  } else if (answer.status != 400 || answer.body.empty() || answer.contentType.rfind("text/plain", 0) != 0) {
    Fail("an answer is neither 200 nor a 400 text", std::to_string(answer.status) + " " + answer.body);
  }

  MaskedText masked = MaskPasswordValues(body);
  // (The JSON reader stops at a NUL byte; such a text is not JSON here.)
  nlohmann::json original = nlohmann::json::parse(body, nullptr, false);
  if (!original.is_discarded() && body.find('\0') == std::string::npos) {
    nlohmann::json after = nlohmann::json::parse(masked.text, nullptr, false);
    if (after.is_discarded()) Fail("masking broke a valid JSON text", body);
    CheckMasked(after, body);
  }
  return 0;
}
