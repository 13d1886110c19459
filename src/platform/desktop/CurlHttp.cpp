#include "platform/desktop/CurlHttp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/Log.h"

namespace hopsa {

namespace {

constexpr const char* kTooLarge = "response too large";
// The CA store, once loaded, is kept for the life of the client.
constexpr long kCaCacheSeconds = 24 * 3600;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

HttpResponse TransportFailure(std::string why) {
  HttpResponse r;
  r.transportError = true;
  r.error = std::move(why);
  return r;
}

}  // namespace

// One transfer (worker only): the request it owns (curl reads the body from
// it), the growing answer and the call-back to hand it to.
struct CurlHttp::Transfer {
  struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
  };
  struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
  };

  HttpRequest request;
  std::function<void(HttpResponse)> done;
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::unique_ptr<curl_slist, ListDeleter> headers;
  std::string body;
  std::string statusLine;  // the last "HTTP/..." line seen
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    if (n > t->request.maxResponseBytes || t->body.size() > t->request.maxResponseBytes - n) {
      t->tooLarge = true;
      return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    if (n >= 5 && std::string_view(data, 5) == "HTTP/") {
      std::string_view line(data, n);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
      t->statusLine.assign(line);
    }
    return n;
  }
};

CurlHttp::CurlHttp(std::string caFile) : CurlHttp(std::move(caFile), Limits{}) {}

CurlHttp::CurlHttp(std::string caFile, Limits limits) : caFile_(std::move(caFile)), limits_(limits) {
  GlobalInit();
  if (caFile_.empty()) {
    if (const char* env = std::getenv("HOPSA_CA_FILE"); env && *env) caFile_ = env;
  }
  multi_ = curl_multi_init();
  if (!multi_) {
    Log::Error("HTTP: curl_multi_init failed; every request will fail");
    return;
  }
  // TLS sessions and name lookups are kept across transfers (all of them
  // run on the worker, so the share needs no locks).
  share_ = curl_share_init();
  if (share_) {
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  worker_ = std::thread([this] { Run(); });
}

CurlHttp::~CurlHttp() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (multi_) curl_multi_wakeup(multi_);
  if (worker_.joinable()) worker_.join();
  // Transfers still running are dropped without calling back: the game is
  // shutting down and its routines are gone.
  for (auto& [easy, transfer] : transfers_) curl_multi_remove_handle(multi_, easy);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(multi_);
  if (share_) curl_share_cleanup(share_);
}

void CurlHttp::Post(HttpRequest request, std::function<void(HttpResponse)> done) {
  ++inFlight_;
  std::unique_lock lock(mutex_);
  // A line break in the header would let the caller write extra headers.
  if (HasLineBreak(request.headerName) || HasLineBreak(request.headerValue) ||
      request.headerName.find(':') != std::string::npos) {
    finished_.push_back({std::move(done), TransportFailure("invalid request header")});
    return;  // delivered by the next Poll, never from Post
  }
  if (!multi_) {
    finished_.push_back({std::move(done), TransportFailure("HTTP client not initialised")});
    return;
  }
  incoming_.push_back({std::move(request), std::move(done)});
  lock.unlock();
  curl_multi_wakeup(multi_);
}

void CurlHttp::Poll() {
  std::vector<Finished> ready;
  {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return;
    ready.swap(finished_);
  }
  inFlight_ -= ready.size();
  Deliver(ready);
}

// Call-backs run outside the lock, so they may post again. One that throws
// is logged and the others are still delivered.
void CurlHttp::Deliver(std::vector<Finished>& finished) {
  for (auto& f : finished) {
    if (!f.done) continue;
    try {
      f.done(std::move(f.response));
    } catch (const std::exception& ex) {
      Log::Error(std::string("HTTP call-back failed: ") + ex.what());
    } catch (...) {
      Log::Error("HTTP call-back failed");
    }
  }
}

size_t CurlHttp::InFlight() const { return inFlight_; }

bool CurlHttp::WaitForAll(double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(std::max(0.0, maxSeconds));
  for (;;) {
    Poll();
    if (inFlight_ == 0) return true;
    std::unique_lock lock(mutex_);
    if (!parked_.wait_until(lock, deadline, [this] { return !finished_.empty(); })) return false;
  }
}

bool CurlHttp::WaitForFinished(double maxSeconds) {
  std::unique_lock lock(mutex_);
  if (inFlight_ == 0) return false;
  return parked_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, maxSeconds)),
                          [this] { return !finished_.empty(); });
}

// ---- the worker ----

void CurlHttp::Run() {
  std::vector<Queued> taken;
  std::vector<Finished> finished;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      taken.swap(incoming_);
    }
    for (Queued& q : taken) Start(std::move(q), finished);
    taken.clear();
    if (!transfers_.empty()) {
      int running = 0;
      curl_multi_perform(multi_, &running);
      Collect(finished);
    }
    if (!finished.empty()) Park(finished);
    // Sleeps until a socket is ready, one of curl's timers is due, or Post
    // or the destructor wakes it.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

void CurlHttp::Park(std::vector<Finished>& finished) {
  {
    std::lock_guard lock(mutex_);
    for (Finished& f : finished) finished_.push_back(std::move(f));
  }
  finished.clear();
  parked_.notify_all();
}

void CurlHttp::Start(Queued queued, std::vector<Finished>& failed) {
  auto t = std::make_unique<Transfer>();
  t->easy.reset(curl_easy_init());
  if (!t->easy) {
    failed.push_back({std::move(queued.done), TransportFailure("curl_easy_init failed")});
    return;
  }
  t->request = std::move(queued.request);
  t->done = std::move(queued.done);
  CURL* e = t->easy.get();
  const HttpRequest& rq = t->request;

  curl_slist* list = nullptr;
  if (!rq.headerName.empty()) list = curl_slist_append(list, (rq.headerName + ": " + rq.headerValue).c_str());
  // curl would otherwise add "Expect: 100-continue" to larger bodies and wait for the server.
  list = curl_slist_append(list, "Expect:");
  t->headers.reset(list);

  curl_easy_setopt(e, CURLOPT_URL, rq.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, rq.body.data());
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(rq.body.size()));
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, kCaCacheSeconds);
  if (share_) curl_easy_setopt(e, CURLOPT_SHARE, share_);
  if (!caFile_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
  // An announced length above the limit is refused before the body arrives.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(rq.maxResponseBytes));
  // A connection that stops making progress ends as a transport error.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytesPerSecond);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
  if (rq.timeoutSeconds > 0)
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min(rq.timeoutSeconds * 1000.0, 2.0e9)));

  if (CURLMcode mc = curl_multi_add_handle(multi_, e); mc != CURLM_OK) {
    failed.push_back({std::move(t->done), TransportFailure(curl_multi_strerror(mc))});
    return;
  }
  transfers_.emplace(e, std::move(t));
}

void CurlHttp::Collect(std::vector<Finished>& finished) {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* e = msg->easy_handle;
    CURLcode code = msg->data.result;
    auto it = transfers_.find(e);
    if (it == transfers_.end()) continue;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(multi_, e);

    HttpResponse r;
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.transportError = true;
      r.error = kTooLarge;
    } else if (code != CURLE_OK) {
      r.transportError = true;
      r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
    } else {
      r.body = std::move(t->body);
      if (status >= 400) r.error = t->statusLine.empty() ? "HTTP " + std::to_string(status) : t->statusLine;
    }
    finished.push_back({std::move(t->done), std::move(r)});
  }
}

}  // namespace hopsa
