#include "app/desktop/App.h"

#include "app/common/AssetFolder.h"
#include "app/common/GameStart.h"
#include "app/desktop/DesktopServices.h"
#include "app/headless/HeadlessRun.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/MixerAudioDevice.h"

namespace hopsa {
namespace {

// The headless loop owner: the manual clock stepped for the frame limit; the
// picture of the last frame is saved when asked for.
int RunHeadless(const AppOptions& o, const std::vector<GameSetup>& setups, int startScene) {
  HeadlessRun run(/*drawn=*/true, o.Fps());
  if (!EnterFirstScene(o, setups, startScene)) return kExitFailure;
  run.StepFrames(o.FrameLimit());
  int status = kExitOk;
  if (o.screenshot && !run.SavePicture(*o.screenshot)) status = kExitFailure;
  World::Reset();  // sources stop their voices while the device still exists
  return status;
}

void LogDesktopSetup(const DesktopBackend& backend) {
  std::string line = "Window: " + backend.rendererName() + " renderer, vsync " + (backend.hasVsync() ? "on" : "off");
  if (const MixerAudioDevice* m = backend.mixer(); m && m->ok())
    line += "; sound: " + std::to_string(m->obtainedFrequency()) + " Hz, " +
            std::to_string(m->settings().bufferFrames) + "-frame buffer";
  else
    line += "; no sound";
  Log::Info(line);
}

// The windowed loop owner: the desktop backend's `while` around World::Frame
// on the real clock, until the window closes or the frame limit.
int RunWindowed(const AppOptions& o, const std::vector<GameSetup>& setups, int startScene) {
  DesktopBackend backend;
  DesktopBackend::Options bo;
  bo.width = HeadlessRun::kWidth;
  bo.height = HeadlessRun::kHeight;
  bo.fpsCap = o.Fps();
  std::string error;
  if (!backend.Open(bo, error)) {
    Log::Error(error);
    return kExitFailure;
  }
  backend.Attach();
  LogDesktopSetup(backend);
  if (!EnterFirstScene(o, setups, startScene)) return kExitFailure;
  if (o.screenshot) backend.RequestScreenshot(*o.screenshot);
  backend.Run(o.FrameLimit());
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
  InstallDesktopServices(o.headless);

  int status = kExitOk;
  std::optional<int> startScene = PrepareGame(program, usageLine, o, setups, status);
  if (!startScene) return status;
  status = o.headless ? RunHeadless(o, setups, *startScene) : RunWindowed(o, setups, *startScene);
  FinishGame();
  return status;
}

}  // namespace hopsa
