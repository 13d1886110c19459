#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/MemoryPreferences.h"
#include "engine/Services.h"

namespace hopsa {

// The platform services of a browser page.

// HTTP POST through fetch. Finished transfers wait in the page until Poll
// (once per frame) hands them to their call-backs on the main loop; an
// answer that arrives while the tab is hidden is handled when frames resume.
class FetchHttp : public IHttp {
 public:
  void Post(HttpRequest request, std::function<void(HttpResponse)> done) override;
  void Poll() override;
  size_t InFlight() const override { return pending_.size(); }

 private:
  int nextId_ = 1;
  std::map<int, std::function<void(HttpResponse)>> pending_;
};

// Preferences kept in the page's localStorage under one key, as one JSON
// object in the desktop file's form ({"key": "text" | integer | float}), so
// every value keeps its kind. Read once when made; Save writes the object.
class LocalStoragePreferences : public MemoryPreferences {
 public:
  static constexpr const char* kStorageKey = "hopsa.preferences";
  LocalStoragePreferences();
  bool Save() override;
};

// The browser keeps no portal login of its own (the page reports it): the
// store is Unavailable and keeps nothing.
class NoBrowserCredentials : public ICredentialStore {
 public:
  bool Available() override { return false; }
  CredentialStatus Store(const std::string&, const std::string&) override { return CredentialStatus::Unavailable; }
  CredentialResult Load(const std::string&) override { return {CredentialStatus::Unavailable, {}}; }
  CredentialStatus Remove(const std::string&) override { return CredentialStatus::Unavailable; }
};

// gzip through fflate's gzip parts linked into the game's script (window.hopsaGzip).
class PakoCompression : public ICompression {
 public:
  bool Available() const override;
  std::optional<std::string> Gzip(std::string_view data) override;
  std::optional<std::string> Gunzip(std::string_view data, size_t maxBytes) override;
};

// The system's wish for reduced motion, as the browser reports it
// (prefers-reduced-motion: reduce); false where it says nothing.
bool SystemPrefersReducedMotion();

// window.open in a new tab (web addresses only).
class WindowUrlOpener : public IUrlOpener {
 public:
  void Open(const std::string& url) override;
};

// The hosting page: the game calls window.hopsaHost.fromGame(name, payload)
// and window.hopsaHost.query(name) (synchronous answers); the page reaches the
// game through window.hopsaGame.send(name, payload) or a window message
// {hopsaGame: name, payload} from the page's own origin. Messages wait until
// Pump (once per frame, from the backend's input step) delivers them to the
// receiver on the main loop.
class WebPageBridge : public IPageBridge {
 public:
  bool Available() const override;
  void Send(const std::string& name, const std::string& payload) override;
  std::optional<std::string> Query(const std::string& name) override;
  void SetReceiver(std::function<void(const std::string&, const std::string&)> receiver) override;
  // Delivers the messages that arrived; those that come with no receiver are
  // logged and dropped.
  void Pump();

 private:
  std::function<void(const std::string&, const std::string&)> receiver_;
};

}  // namespace hopsa
