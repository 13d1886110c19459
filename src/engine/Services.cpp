/*
 * Keeps one process-wide set of platform services and flags, and a separate shared random
 * generator. The set is built on first use with defaults that need no backend, so the getters work
 * from the start. Setters swap one service at a time and ignore null, which keeps the pointers
 * that the getters dereference valid. A reference from a getter should not be kept across a swap,
 * since the old service may be destroyed by it.
 */
#include "engine/Services.h"

#include <chrono>
#include <ctime>

#include "engine/Log.h"
#include "engine/MemoryPreferences.h"

namespace hopsa {

const char* RuntimePlatformName(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::Desktop: return "Desktop";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhone: return "IPhonePlayer";
    case RuntimePlatform::WebGL: return "WebGLPlayer";
  }
  return "Desktop";
}

const char* CredentialStatusName(CredentialStatus s) {
  switch (s) {
    case CredentialStatus::Ok: return "Ok";
    case CredentialStatus::NotFound: return "NotFound";
    case CredentialStatus::Unavailable: return "Unavailable";
    case CredentialStatus::Error: return "Error";
  }
  return "Error";
}

// ---- MemoryPreferences ----
bool MemoryPreferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }
// A value is returned only if it was stored with the same type: after SetInt on a key, GetString
// yields the fallback although HasKey is true. Nothing is converted.
std::string MemoryPreferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Value::Kind::String ? it->second.s : fallback;
}
void MemoryPreferences::SetString(const std::string& key, const std::string& value) {
  Value v;
  v.kind = Value::Kind::String;
  v.s = value;
  values_[key] = v;
}
int MemoryPreferences::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Value::Kind::Int ? it->second.i : fallback;
}
void MemoryPreferences::SetInt(const std::string& key, int value) {
  Value v;
  v.kind = Value::Kind::Int;
  v.i = value;
  values_[key] = v;
}
float MemoryPreferences::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Value::Kind::Float ? it->second.f : fallback;
}
void MemoryPreferences::SetFloat(const std::string& key, float value) {
  Value v;
  v.kind = Value::Kind::Float;
  v.f = value;
  values_[key] = v;
}
void MemoryPreferences::DeleteKey(const std::string& key) { values_.erase(key); }
void MemoryPreferences::DeleteAll() { values_.clear(); }

namespace {

// Answers Unavailable, not NotFound, so callers can tell a missing store from a missing secret.
class NoCredentials : public ICredentialStore {
 public:
  bool Available() override { return false; }
  CredentialStatus Store(const std::string&, const std::string&) override { return CredentialStatus::Unavailable; }
  CredentialResult Load(const std::string&) override { return {CredentialStatus::Unavailable, {}}; }
  CredentialStatus Remove(const std::string&) override { return CredentialStatus::Unavailable; }
};

// Without a network backend every request fails at once as a transport error.
class NoHttp : public IHttp {
 public:
  // Only queues the call-back and drops the request. The failure arrives at the next Poll, so
  // callers never get their answer inside Post.
  void Post(HttpRequest, std::function<void(HttpResponse)> done) override {
    pending_.push_back(std::move(done));
  }
  void Poll() override {
    // The list is taken out first, because a call-back may Post again. That request lands in the
    // emptied pending_ and waits for the next Poll, while the vector being looped over stays
    // unchanged.
    auto list = std::move(pending_);
    pending_.clear();
    for (auto& d : list) {
      HttpResponse r;
      r.transportError = true;
      r.error = "no network backend";
      d(r);
    }
  }
  size_t InFlight() const override { return pending_.size(); }

 private:
  std::vector<std::function<void(HttpResponse)>> pending_;
};

class NoAnalytics : public IAnalytics {
 public:
  void CustomEvent(const std::string&, const AnalyticsParams&) override {}
};

class LogUrlOpener : public IUrlOpener {
 public:
  void Open(const std::string& url) override { Log::Info("Open URL: " + url); }
};

// One clock reading feeds both the calendar fields and unixMillis, so they describe the same
// instant. A count of 1500250 ms gives 1500 s for the calendar and 250 for millisecond.
class SystemClock : public IClock {
 public:
  LocalDateTime Now() override {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    LocalDateTime d;
    // The tm struct counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.millisecond = static_cast<int>(ms % 1000);
    // tm_gmtoff is in seconds east of UTC: 7200 becomes 120 minutes.
    d.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    d.unixMillis = ms;
    return d;
  }
};

class NoPage : public IPageBridge {
 public:
  bool Available() const override { return false; }
  void Send(const std::string&, const std::string&) override {}
  std::optional<std::string> Query(const std::string&) override { return std::nullopt; }
  void SetReceiver(std::function<void(const std::string&, const std::string&)>) override {}
};

class NoCompression : public ICompression {
 public:
  bool Available() const override { return false; }
  std::optional<std::string> Gzip(std::string_view) override { return std::nullopt; }
  std::optional<std::string> Gunzip(std::string_view, size_t) override { return std::nullopt; }
};

struct ServiceSet {
  std::shared_ptr<IPreferences> prefs;
  std::shared_ptr<ICredentialStore> creds;
  std::shared_ptr<IHttp> http;
  std::shared_ptr<IAnalytics> analytics;
  std::shared_ptr<IUrlOpener> url;
  std::shared_ptr<IClock> clock;
  std::shared_ptr<IPageBridge> page;
  std::shared_ptr<ICompression> compression;
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool development = HOPSA_DEVELOPMENT_BUILD;
  ServiceSet() { Defaults(); }
  // Refills the eight services but leaves platform and development alone, so ResetToDefaults does
  // not undo SetPlatform or SetDevelopmentBuild. The new preference store starts empty.
  void Defaults() {
    prefs = std::make_shared<MemoryPreferences>();
    creds = std::make_shared<NoCredentials>();
    http = std::make_shared<NoHttp>();
    analytics = std::make_shared<NoAnalytics>();
    url = std::make_shared<LogUrlOpener>();
    clock = std::make_shared<SystemClock>();
    page = std::make_shared<NoPage>();
    compression = std::make_shared<NoCompression>();
  }
};
// A function-local static, so it exists even when a static initialiser elsewhere asks for a
// service.
ServiceSet& S() {
  static ServiceSet s;
  return s;
}
}  // namespace

IPreferences& Services::Preferences() { return *S().prefs; }
ICredentialStore& Services::Credentials() { return *S().creds; }
IHttp& Services::Http() { return *S().http; }
IAnalytics& Services::Analytics() { return *S().analytics; }
IUrlOpener& Services::UrlOpener() { return *S().url; }
IClock& Services::Clock() { return *S().clock; }
IPageBridge& Services::PageBridge() { return *S().page; }
ICompression& Services::Compression() { return *S().compression; }

void Services::SetPreferences(std::shared_ptr<IPreferences> p) { if (p) S().prefs = std::move(p); }
void Services::SetCredentials(std::shared_ptr<ICredentialStore> c) { if (c) S().creds = std::move(c); }
void Services::SetHttp(std::shared_ptr<IHttp> h) { if (h) S().http = std::move(h); }
void Services::SetAnalytics(std::shared_ptr<IAnalytics> a) { if (a) S().analytics = std::move(a); }
void Services::SetUrlOpener(std::shared_ptr<IUrlOpener> u) { if (u) S().url = std::move(u); }
void Services::SetClock(std::shared_ptr<IClock> c) { if (c) S().clock = std::move(c); }
void Services::SetPageBridge(std::shared_ptr<IPageBridge> b) { if (b) S().page = std::move(b); }
void Services::SetCompression(std::shared_ptr<ICompression> c) { if (c) S().compression = std::move(c); }
void Services::ResetToDefaults() { S().Defaults(); }

RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform p) { S().platform = p; }
bool Application::isDevelopmentBuild() { return S().development; }
void Application::SetDevelopmentBuild(bool on) { S().development = on; }

// ---- Random: xoshiro256** seeded by splitmix64, unbiased ranges by rejection ----
namespace {
struct Rng {
  uint64_t s[4];
  // A fixed seed, so a run that never calls InitState draws the same sequence each time.
  Rng() { Seed(0x9E3779B97F4A7C15ull); }
  // The four words come from four different counter values through a one-to-one mixing, so at most
  // one of them can be zero. A state of all zeros would make Next return 0 for ever.
  void Seed(uint64_t seed) {
    for (auto& v : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      v = z ^ (z >> 31);
    }
  }
  // k must be 1 to 63, since 0 would shift by 64, which is undefined.
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};
Rng& R() {
  static Rng r;
  return r;
}
}  // namespace

void Random::InitState(uint64_t seed) { R().Seed(seed); }

// An empty range draws nothing, so it leaves the sequence where it was.
int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, because the difference of two ints can exceed an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // A multiple of span. Draws at or above it are repeated, as keeping them would favour small
  // remainders. For span 10 the last six of the 2^64 possible values are rejected.
  uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  uint64_t x;
  do x = R().Next();
  while (x >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(x % span));
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) / 2^24
// and never rounds up to 1.
float Random::Value() { return static_cast<float>(R().Next() >> 40) / static_cast<float>(1ull << 24); }

}  // namespace hopsa
