/*
 * Routes page messages by name through one table: Claim stores a handler and installs Deliver as
 * the bridge's receiver, and Deliver runs the handler found there. SoundMute holds the work that
 * mute handlers share.
 */
#include "template/portal/PageMessages.h"

#include <map>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "template/portal/Zubrak.h"

namespace hopsa {
namespace {
std::map<std::string, std::function<bool(const std::string&)>>& Routes() {
  static std::map<std::string, std::function<bool(const std::string&)>> routes;
  return routes;
}
}  // namespace

void PageMessages::Claim(const std::string& name, std::function<bool(const std::string&)> handler) {
  Routes()[name] = std::move(handler);
  Services::PageBridge().SetReceiver([](const std::string& n, const std::string& payload) { Deliver(n, payload); });
}

void PageMessages::Deliver(const std::string& name, const std::string& payload) {
  auto it = Routes().find(name);
  // A handler returning false, as Route's does once its component is gone, gets the same warning
  // as an unknown name.
  if (it == Routes().end() || !it->second(payload)) Log::Warning("Page message without a receiver: " + name);
}

void PageMessages::Reset() { Routes().clear(); }

void PageMessages::SoundMute(const std::string& value, void (*trace)(const std::string&)) {
  const std::optional<bool> mute = ReadPageFlag(value);
  if (!mute) return;
  Audio::SetMasterVolume(*mute ? 0.0f : 1.0f);
  trace(std::string("Integrative Container -> Unity: SoundMute( ") + (*mute ? "0" : "1") + " )");
}

}  // namespace hopsa
