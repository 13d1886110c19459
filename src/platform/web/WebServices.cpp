/*
 * Each service here is a thin wrapper that hands C++ text to the page's script functions and turns
 * their answers back into C++ values. Strings allocated by the script pass through TakeJsString or
 * TakeJsBytes, which copy and free them, so each such pointer may be taken just once. HTTP answers
 * and page messages are pulled rather than pushed: Poll and Pump empty the page's queues when
 * called, so call-backs and the receiver run inside those calls. Preferences and gzip are answered
 * at once.
 */
#include "platform/web/WebServices.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/web/WebJs.h"

namespace hopsa {

namespace web {
std::string TakeJsString(char* p) {
  if (!p) return {};
  std::string s(p);
  std::free(p);
  return s;
}
// The length is passed separately so that zero bytes in the data survive. A negative length gives
// an empty string, and the buffer is still freed.
std::string TakeJsBytes(char* p, int length) {
  if (!p) return {};
  std::string s(p, static_cast<size_t>(length > 0 ? length : 0));
  std::free(p);
  return s;
}
}  // namespace web

// ---- HTTP ----

void FetchHttp::Post(HttpRequest request, std::function<void(HttpResponse)> done) {
  // Ids start at 1 because Poll's loop reads an id of 0 as "nothing finished".
  const int id = nextId_++;
  pending_[id] = std::move(done);
  // The body goes with its length, the other texts as NUL-terminated strings. The timeout changes
  // from seconds to milliseconds: 2.5 becomes 2500.
  hopsa_http_post(id, request.url.c_str(), request.body.data(), static_cast<int>(request.body.size()),
                  request.headerName.c_str(), request.headerValue.c_str(), request.timeoutSeconds * 1000.0,
                  static_cast<double>(request.maxResponseBytes), request.keepalive ? 1 : 0);
}

void FetchHttp::Poll() {
  int transport = 0, status = 0, bodyLen = 0;
  char* error = nullptr;
  char* body = nullptr;
  while (int id = hopsa_http_take(&transport, &status, &error, &body, &bodyLen)) {
    HttpResponse r;
    r.transportError = transport != 0;
    r.status = status;
    // Both strings are taken before the id is looked up, so they are freed even when no call-back
    // is waiting for this id.
    r.error = web::TakeJsString(error);
    r.body = web::TakeJsBytes(body, bodyLen);
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;
    auto done = std::move(it->second);
    // The entry is removed before the call-back runs, so InFlight no longer counts this request
    // and the call-back may Post again without disturbing the iterator.
    pending_.erase(it);
    // One faulty call-back must not take the frame down.
    try {
      if (done) done(std::move(r));
    } catch (const std::exception& e) {
      Log::Error(std::string("HTTP call-back failed: ") + e.what());
    }
  }
}

// ---- preferences ----

LocalStoragePreferences::LocalStoragePreferences() {
  char* raw = hopsa_prefs_get(kStorageKey);
  // Nothing stored yet is a normal first start, so it passes without a warning.
  if (!raw) return;
  if (!ReadJsonText(web::TakeJsString(raw), std::string("the stored preferences (") + kStorageKey + ")"))
    Log::Warning(std::string("Stored preferences (") + kStorageKey +
                 ") are not a JSON object; starting with empty preferences");
}

bool LocalStoragePreferences::Save() {
  const std::string text = ToJsonText(-1);
  if (!hopsa_prefs_set(kStorageKey, text.c_str())) {
    Log::Error("Cannot save the preferences: the browser refused its local storage");
    return false;
  }
  return true;
}

// ---- gzip ----

bool PakoCompression::Available() const { return hopsa_gzip_available() != 0; }

std::optional<std::string> PakoCompression::Gzip(std::string_view data) {
  char* out = nullptr;
  int len = 0;
  if (!hopsa_gzip(data.data(), static_cast<int>(data.size()), &out, &len)) return std::nullopt;
  return web::TakeJsBytes(out, len);
}

std::optional<std::string> PakoCompression::Gunzip(std::string_view data, size_t maxBytes) {
  char* out = nullptr;
  int len = 0;
  if (!hopsa_gunzip(data.data(), static_cast<int>(data.size()), static_cast<double>(maxBytes), &out, &len))
    return std::nullopt;
  return web::TakeJsBytes(out, len);
}

// ---- web addresses ----

bool SystemPrefersReducedMotion() { return hopsa_web_prefers_reduced_motion() != 0; }

void WindowUrlOpener::Open(const std::string& url) { hopsa_open_url(url.c_str()); }

// ---- the page ----

bool WebPageBridge::Available() const { return hopsa_page_available() != 0; }

void WebPageBridge::Send(const std::string& name, const std::string& payload) {
  hopsa_page_send(name.c_str(), payload.c_str());
}

std::optional<std::string> WebPageBridge::Query(const std::string& name) {
  char* answer = hopsa_page_query(name.c_str());
  // A null pointer means no answer, while an empty string is still an answer.
  if (!answer) return std::nullopt;
  return web::TakeJsString(answer);
}

void WebPageBridge::SetReceiver(std::function<void(const std::string&, const std::string&)> receiver) {
  receiver_ = std::move(receiver);
}

void WebPageBridge::Pump() {
  char* name = nullptr;
  char* payload = nullptr;
  while (hopsa_page_take(&name, &payload)) {
    // Both texts are copied and freed before the receiver is looked at, so a message that is
    // dropped or whose handling throws leaks nothing, and the loop goes on to the next one.
    const std::string n = web::TakeJsString(name);
    const std::string p = web::TakeJsString(payload);
    if (receiver_) {
      try {
        receiver_(n, p);
      } catch (const std::exception& e) {
        Log::Error("Message " + n + " from the page failed: " + e.what());
      }
    } else
      Log::Warning("Message from the page with nobody to receive it: " + n);
  }
}

}  // namespace hopsa
