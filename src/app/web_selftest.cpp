// A check of the browser services' JS side, run by the browser suite
// (tests/web/services.test.mjs) in a page of its own: preferences through
// localStorage, gzip (fflate, linked in), HTTP POST through fetch, the page bridge
// and the credential store. Each result is one console line
// "selftest NAME ok" or "selftest NAME FAIL: why"; "selftest done" ends it.
#include <emscripten/emscripten.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "platform/web/WebJs.h"
#include "platform/web/WebServices.h"

namespace hopsa {
namespace {

// Report adds to this and Frame reads it at the end, for the closing count and its log level.
int gFailures = 0;

// The reason is printed only on failure, yet callers build it either way. A check without one ends
// its failure line after "FAIL: ".
void Report(const std::string& name, bool ok, const std::string& why = "") {
  if (!ok) ++gFailures;
  const std::string line = "selftest " + name + (ok ? " ok" : " FAIL: " + why);
  hopsa_web_log(ok ? 0 : 2, line.c_str());
}

// The engine's error rule catches what escapes a call-back: catching must
// work in the browser build (built with the browser's own exception handling).
void CheckExceptions() {
  std::string caught;
  try {
    throw std::runtime_error("thrown on purpose");
  } catch (const std::exception& e) {
    caught = e.what();
  }
  Report("exceptions", caught == "thrown on purpose", "nothing caught");
}

void CheckPreferences() {
  {
    // The inner block destroys this object before the next one is built, so the values read below
    // can only have come through storage.
    LocalStoragePreferences p;
    p.DeleteAll();
    p.SetString("text", "žluťoučký \"kůň\"");
    p.SetInt("count", -42);
    p.SetFloat("volume", 0.25f);
    Report("prefs-save", p.Save());
  }
  LocalStoragePreferences again;  // read back from localStorage
  // 0.25 is exact in binary, so == is fair here. Asking for "text" as an integer must give the
  // fallback 7, which shows that kinds are kept apart.
  Report("prefs-kinds", again.GetString("text", "") == "žluťoučký \"kůň\"" && again.GetInt("count", 0) == -42 &&
                            again.GetFloat("volume", 0) == 0.25f && again.GetInt("text", 7) == 7,
         "values or kinds changed on the way through localStorage");
  // Raw text goes in past the class and replaces the saved values, so "count" is absent unless the
  // broken text is somehow accepted.
  hopsa_prefs_set(LocalStoragePreferences::kStorageKey, "[not an object");
  LocalStoragePreferences broken;
  Report("prefs-broken", !broken.HasKey("count"), "a broken stored value was read");
  hopsa_prefs_set(LocalStoragePreferences::kStorageKey, R"({"count": 3, "music": true})");
  LocalStoragePreferences oneBad;
  Report("prefs-one-bad-value", oneBad.GetInt("count", 0) == 3 && !oneBad.HasKey("music"),
         "one bad stored value cost the others");
}

void CheckGzip() {
  PakoCompression z;
  Report("gzip-available", z.Available());
  std::string data;
  // The appended '\0' puts 5000 zero bytes into the 53890 bytes of data, so code that stops at a
  // terminator fails the round trip.
  for (int i = 0; i < 5000; ++i) data += "Hopsa " + std::to_string(i) + '\0';
  auto packed = z.Gzip(data);
  // A gzip stream has a 10-byte header and an 8-byte trailer, hence more than 18 bytes. The casts
  // matter because a signed char 0x8b would compare as negative.
  Report("gzip-stream", packed && packed->size() > 18 && static_cast<unsigned char>((*packed)[0]) == 0x1f &&
                            static_cast<unsigned char>((*packed)[1]) == 0x8b,
         "not a gzip stream");
  auto back = packed ? z.Gunzip(*packed, data.size()) : std::nullopt;
  Report("gzip-roundtrip", back && *back == data, "the data did not come back");
  // The exact size must pass above, and one byte less must yield nothing rather than a shortened
  // result.
  Report("gunzip-limit", packed && !z.Gunzip(*packed, data.size() - 1), "inflated past its limit");
  Report("gunzip-garbage", !z.Gunzip("not gzip at all", 1000), "garbage inflated");
  Report("gunzip-cut", packed && !z.Gunzip(packed->substr(0, packed->size() / 2), data.size()),
         "half a stream inflated");
}

void CheckBridgeAndCredentials() {
  WebPageBridge bridge;
  Report("bridge-available", bridge.Available());
  auto token = bridge.Query("GetToken");
  // The page has to answer GetToken with this very text; its non-ASCII letter also checks the
  // encoding across the bridge.
  Report("bridge-query", token && *token == "token-ž", token ? "answer " + *token : "no answer");
  Report("bridge-query-none", !bridge.Query("NoSuchQuery"), "an answer to an unknown query");
  bridge.Send("SelfTestSend", "payload-ř");
  NoBrowserCredentials c;
  Report("credentials", !c.Available() && c.Store("k", "v") == CredentialStatus::Unavailable &&
                            c.Load("k").status == CredentialStatus::Unavailable);
}

// HTTP runs over frames: each frame polls until every answer is in.
struct HttpCheck {
  std::shared_ptr<FetchHttp> http = std::make_shared<FetchHttp>();
  int waiting = 0;
  int frames = 0;
};
HttpCheck* gHttp = nullptr;

// The state lives on the heap because answers arrive in later frames, after this function has
// returned. For the same reason the call-back copies name and check instead of referring to them.
void StartHttp(const std::string& base) {
  gHttp = new HttpCheck;
  auto post = [&](const std::string& name, HttpRequest r, std::function<bool(const HttpResponse&)> check) {
    ++gHttp->waiting;
    gHttp->http->Post(std::move(r), [name, check](HttpResponse a) {
      Report(name, check(a), "transport " + std::to_string(a.transportError) + ", status " +
                                 std::to_string(a.status) + ", error '" + a.error + "', body '" + a.body.substr(0, 80) + "'");
      --gHttp->waiting;
    });
  };
  // The explicit length keeps the zero byte: 10 bytes of JSON, 1 zero and 4 of "tail" make 15. The
  // expected answer adds the 17 bytes of "application/json|", giving 32.
  HttpRequest echo{base + "echo", std::string("{\"a\":\"ž\"}\0tail", 15), "Content-Type", "application/json"};
  post("http-echo", echo, [](const HttpResponse& a) {
    return !a.transportError && a.status == 200 && a.error.empty() &&
           a.body == std::string("application/json|{\"a\":\"ž\"}\0tail", 32);
  });
  // An HTTP error status is still an answer: no transport error, and the body is kept beside the
  // error text.
  post("http-status", HttpRequest{base + "status/503", "x", "Content-Type", "text/plain"},
       [](const HttpResponse& a) { return !a.transportError && a.status == 503 && !a.error.empty() && a.body == "busy"; });
  HttpRequest big{base + "big", "", "", ""};
  big.maxResponseBytes = 1000;
  post("http-too-large", big, [](const HttpResponse& a) { return a.transportError && a.status == 0; });
  HttpRequest slow{base + "slow", "", "", ""};
  slow.timeoutSeconds = 0.3;
  post("http-timeout", slow, [](const HttpResponse& a) { return a.transportError && !a.error.empty(); });
  // A port nothing listens on (the suite names one: ?refused=PORT).
  std::string query = web::TakeJsString(hopsa_web_query());
  // For "refused=4567" followed by a newline at index 12, the count is 12 - 8 = 4. Without a
  // newline the count is huge and substr stops at the end.
  std::string port = query.rfind("refused=", 0) == 0 ? query.substr(8, query.find('\n') - 8) : "9";
  post("http-refused", HttpRequest{"http://127.0.0.1:" + port + "/", "", "", ""},
       [](const HttpResponse& a) { return a.transportError && !a.error.empty(); });
  // Must run before the first Poll, and the 5 must follow the number of posts above.
  Report("http-in-flight", gHttp->http->InFlight() == 5, std::to_string(gHttp->http->InFlight()));
}

void Frame() {
  gHttp->http->Poll();
  // Frames count only while answers are missing; the 601st such frame gives up, so a lost answer
  // cannot hang the suite.
  if (gHttp->waiting == 0 || ++gHttp->frames > 600) {
    if (gHttp->waiting) Report("http-answers", false, "answers missing after 600 frames");
    emscripten_cancel_main_loop();
    hopsa_web_log(gFailures ? 2 : 0, ("selftest done, " + std::to_string(gFailures) + " failed").c_str());
  }
}

}  // namespace
}  // namespace hopsa

int main() {
  using namespace hopsa;
  Log::SetConsole(false);
  // The prefix and the fixed level 0 keep engine messages, even errors, apart from the result
  // lines.
  Log::AddSink([](LogLevel, const std::string& line) { hopsa_web_log(0, ("log: " + line).c_str()); });
  CheckExceptions();
  CheckPreferences();
  CheckGzip();
  CheckBridgeAndCredentials();
  StartHttp("/");
  // With the last argument 1 this call does not return; Frame ends the run.
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
