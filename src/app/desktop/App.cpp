#include "app/desktop/App.h"

#include <algorithm>
#include <chrono>

#include "app/common/AssetFolder.h"
#include "app/common/GameStart.h"
#include "app/desktop/DesktopServices.h"
#include "app/headless/HeadlessRun.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/options/PlayerOptions.h"
#include "game/shell/SaveGame.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/MixerAudioDevice.h"

namespace hopsa {
namespace {

constexpr double kPortalHoldSeconds = 10;
constexpr double kQuitSaveSeconds = 2;  // how long a closing window waits for a save

// While a portal transfer is in flight the headless clock holds: the loop
// waits in real time (at most kPortalHoldSeconds) for the answer, which the
// next frame delivers. So scripted inputs at engine times meet the same state
// however fast the portal answers. False when the portal kept silent.
bool HoldForPortal() {
  auto* http = dynamic_cast<CurlHttp*>(&Services::Http());
  if (!http || http->InFlight() == 0) return true;
  if (http->WaitForFinished(kPortalHoldSeconds) || http->InFlight() == 0) return true;
  Log::Error("The portal did not answer within " + std::to_string(static_cast<int>(kPortalHoldSeconds)) +
             " s; the headless run stops");
  return false;
}

// The headless loop owner: the manual clock stepped for the frame limit; the
// picture of the last frame is saved when asked for.
int RunHeadless(const AppOptions& o, const std::vector<GameSetup>& setups, int startScene) {
  HeadlessRun run(/*drawn=*/true, o.Fps(), o.windowWidth, o.windowHeight);
  Canvas::SetScreenSize({static_cast<float>(o.windowWidth), static_cast<float>(o.windowHeight)});
  if (!EnterFirstScene(o, setups, startScene)) return kExitFailure;
  int status = kExitOk;
  for (int frame = 0; frame < o.FrameLimit(); ++frame) {
    if (!HoldForPortal()) {
      status = kExitFailure;
      break;
    }
    run.StepFrames(1);
  }
  if (o.screenshot && !run.SavePicture(*o.screenshot)) status = kExitFailure;
  World::Reset();  // sources stop their voices while the device still exists
  return status;
}

void LogDesktopSetup(const DesktopBackend& backend) {
  std::string line = "Window: " + backend.rendererName() + " renderer, vsync " + (backend.hasVsync() ? "on" : "off");
  if (const MixerAudioDevice* m = backend.mixer(); m && m->ok())
    // The buffer SDL delivers (its first call-back's length), else the one asked for.
    line += "; sound: " + std::to_string(m->obtainedFrequency()) + " Hz, " +
            std::to_string(m->callbackFrames() > 0 ? m->callbackFrames() : m->settings().bufferFrames) +
            "-frame buffer";
  else
    line += "; no sound";
  Log::Info(line);
}

// A progress that waits to be stored is tried once more when the window
// closes, its load and save running for at most kQuitSaveSeconds of real time.
void TrySaveAtQuit(DesktopBackend& backend) {
  if (!SaveGame::TryOnceMore()) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kQuitSaveSeconds);
  while (SaveGame::SaveWaiting() && SaveGame::Busy() && std::chrono::steady_clock::now() < end)
    backend.StepFrame(false);
  if (SaveGame::SaveWaiting())
    Log::Warning("SaveGame: the progress could not be stored before the game closed; it is lost");
}

// The windowed loop owner: the desktop backend's `while` around World::Frame
// on the real clock, until the window closes or the frame limit.
int RunWindowed(const AppOptions& o, const std::vector<GameSetup>& setups, int startScene) {
  DesktopBackend backend;
  DesktopBackend::Options bo;
  bo.width = o.windowWidth;
  bo.height = o.windowHeight;
  bo.fpsCap = o.Fps();
  std::string error;
  if (!backend.Open(bo, error)) {
    Log::Error(error);
    return kExitFailure;
  }
  backend.Attach();
  // Judging by the presses' own times is the default when their stamps are
  // truer than the frame's clock, which is off by half a frame on average.
  PlayerOptions::SetStampedInput(backend.eventTimeErrorMs() < 0.5 * 1000.0 / std::max(1.0, o.Fps()));
  LogDesktopSetup(backend);
  if (!EnterFirstScene(o, setups, startScene)) return kExitFailure;
  if (o.screenshot) backend.RequestScreenshot(*o.screenshot);
  backend.Run(o.FrameLimit());
  TrySaveAtQuit(backend);
  World::Reset();
  return o.screenshot && backend.screenshotFailed() ? kExitFailure : kExitOk;
}
}  // namespace

int RunApp(const std::string& program, int argc, const char* const* argv) {
  const std::vector<GameSetup> setups = GameSetups::All();
  AppOptions o;
  std::string usageLine;
  const std::string exeDir = ExecutableDir(argc > 0 ? argv[0] : nullptr);
  if (auto exit = ReadCommandLine(program, argc, argv, exeDir, setups, o, usageLine)) return *exit;

  World::Reset();
  InstallDesktopServices(o);

  int status = kExitOk;
  std::optional<int> startScene = PrepareGame(program, usageLine, o, setups, status);
  if (!startScene) return status;
  status = o.headless ? RunHeadless(o, setups, *startScene) : RunWindowed(o, setups, *startScene);
  FinishGame();
  // The desktop services end here, not among the static destructors: by then
  // OpenSSL has cleaned up after itself, and the HTTP worker's thread-local
  // TLS state would be left behind (or freed into a cleaned-up library).
  Services::ResetToDefaults();
  return status;
}

}  // namespace hopsa
