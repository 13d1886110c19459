#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace hopsa {

// ---- Platform identity ----
enum class RuntimePlatform { Desktop, Android, IPhone, WebGL };
const char* RuntimePlatformName(RuntimePlatform p);

// ---- Key-value preference store ----
class IPreferences {
 public:
  virtual ~IPreferences() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual float GetFloat(const std::string& key, float fallback = 0) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Writes pending changes to storage; false (and a logged error) if that failed.
  virtual bool Save() = 0;
};

// ---- Protected credential storage ----
enum class CredentialStatus { Ok, NotFound, Unavailable, Error };
const char* CredentialStatusName(CredentialStatus s);

struct CredentialResult {
  CredentialStatus status = CredentialStatus::NotFound;
  std::string secret;  // only when status is Ok
};

// Secrets live only in the platform's protected storage; where there is none,
// the store says Unavailable and keeps nothing (never a plain-text fallback).
class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  virtual bool Available() = 0;
  virtual CredentialStatus Store(const std::string& key, const std::string& secret) = 0;
  virtual CredentialResult Load(const std::string& key) = 0;
  virtual CredentialStatus Remove(const std::string& key) = 0;
};

// ---- HTTP POST ----
struct HttpRequest {
  std::string url;
  std::string body;
  std::string headerName;   // one header, e.g. "Content-Type"
  std::string headerValue;
  double timeoutSeconds = 30;
  size_t maxResponseBytes = 4 * 1024 * 1024;  // longer answers are refused
  // The transfer may outlive the page that sends it (a browser's fetch
  // keepalive, for the last save as the page goes); the desktop ignores it.
  bool keepalive = false;
};

struct HttpResponse {
  bool transportError = false;  // no HTTP answer at all (refused, timeout, TLS, too large)
  long status = 0;              // HTTP status code when an answer came
  std::string error;            // error text for transport errors and HTTP errors
  std::string body;
};

// Transfers run without blocking a frame; Poll (called once per frame by the
// engine) delivers finished transfers to their call-backs on the main thread.
class IHttp {
 public:
  virtual ~IHttp() = default;
  virtual void Post(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
  virtual void Poll() = 0;
  virtual size_t InFlight() const = 0;
};

// ---- Analytics custom events ----
// A parameter's value is text or a 32-bit integer (sent as a number).
using AnalyticsValue = std::variant<std::string, int32_t>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void CustomEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

// ---- Opening a web address ----
class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

// ---- Local calendar time ----
struct LocalDateTime {
  int year = 1970, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int utcOffsetMinutes = 0;             // the device's time zone at that moment
  int64_t unixMillis = 0;
};
class IClock {
 public:
  virtual ~IClock() = default;
  virtual LocalDateTime Now() = 0;
};

// ---- gzip ----
// The platform's gzip coder: zlib on the desktop, the browser's own in a page.
class ICompression {
 public:
  virtual ~ICompression() = default;
  // False where the platform has no coder (the in-memory default).
  virtual bool Available() const = 0;
  // The gzip stream of `data`; nothing if it cannot be made.
  virtual std::optional<std::string> Gzip(std::string_view data) = 0;
  // What a gzip stream holds; nothing when `data` is not a whole gzip stream
  // or would inflate to more than `maxBytes` (so a hostile blob cannot fill memory).
  virtual std::optional<std::string> Gunzip(std::string_view data, size_t maxBytes) = 0;
};

// ---- The hosting web page (browser builds only) ----
class IPageBridge {
 public:
  virtual ~IPageBridge() = default;
  virtual bool Available() const = 0;
  // Sends a message (a name and a text payload) to the page.
  virtual void Send(const std::string& name, const std::string& payload) = 0;
  // Asks the page for a value by name; the answer is an absent optional when the page has none.
  virtual std::optional<std::string> Query(const std::string& name) = 0;
  // Messages from the page reach this handler on the main thread.
  virtual void SetReceiver(std::function<void(const std::string& name, const std::string& payload)> receiver) = 0;
};

// The platform services. Backends install their implementations at start;
// tests replace any one of them.
class Services {
 public:
  static IPreferences& Preferences();
  static ICredentialStore& Credentials();
  static IHttp& Http();
  static IAnalytics& Analytics();
  static IUrlOpener& UrlOpener();
  static IClock& Clock();
  static IPageBridge& PageBridge();
  static ICompression& Compression();

  static void SetPreferences(std::shared_ptr<IPreferences> p);
  static void SetCredentials(std::shared_ptr<ICredentialStore> c);
  static void SetHttp(std::shared_ptr<IHttp> h);
  static void SetAnalytics(std::shared_ptr<IAnalytics> a);
  static void SetUrlOpener(std::shared_ptr<IUrlOpener> u);
  static void SetClock(std::shared_ptr<IClock> c);
  static void SetPageBridge(std::shared_ptr<IPageBridge> b);
  static void SetCompression(std::shared_ptr<ICompression> c);
  // Installs the in-memory defaults (no storage, no network, no page).
  static void ResetToDefaults();
};

// Platform identity and build flags.
class Application {
 public:
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  static bool isDevelopmentBuild();
  static void SetDevelopmentBuild(bool on);
  static bool isMobilePlatform() {
    return platform() == RuntimePlatform::Android || platform() == RuntimePlatform::IPhone;
  }
  static void OpenURL(const std::string& url) { Services::UrlOpener().Open(url); }
};

// Uniform random integers shared by the game; seedable for tests. The same
// seed gives the same numbers on every platform (no library distribution).
class Random {
 public:
  static void InitState(uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  static float Value();  // [0, 1)
};

}  // namespace hopsa
