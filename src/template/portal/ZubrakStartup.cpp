/*
 * Connects the page with the game at start-up. The mute route is set up before UnityAppReady is
 * sent, so a mute message sent in reply already has a receiver.
 */
#include "template/portal/ZubrakStartup.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "template/portal/PageMessages.h"
#include "template/portal/Zubrak.h"

namespace hopsa {

void ZubrakStartup::Awake() {
  scene = SceneManager::ActiveSceneIndex();
  PageMessages::Route("SoundMute", this, [](ZubrakStartup& s, const std::string& v) { s.SoundMute(v); });
  // In any other scene the component only takes mute messages and announces nothing.
  if (scene != 0) return;
  if (Zubrak::InBrowser())
    Services::PageBridge().Send("UnityAppReady", "");
  else
    Trace("Unity -> Integrative Container: UnityAppReady()");
}

void ZubrakStartup::SoundMute(const std::string& value) { PageMessages::SoundMute(value, &ZubrakStartup::Trace); }

void ZubrakStartup::Trace(const std::string& message) {
  if (verbose) Log::Info(message);
}

}  // namespace hopsa
