#include "app/common/App.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/common/AppOptions.h"
#include "app/common/CommandLine.h"
#include "app/common/DesktopServices.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/OffscreenRenderer.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/MixerAudioDevice.h"
#include "scenes/DemoScene.h"

namespace hopsa {
namespace {
constexpr int kWidth = 1280, kHeight = 720;

void PrintUsageError(const CommandLine& cl, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n%s\n", cl.program().c_str(), message.c_str(), cl.UsageLine().c_str());
}

std::string SceneNames() {
  std::string s;
  for (int i = 0; i < SceneManager::SceneCount(); ++i) s += (i ? ", " : "") + SceneManager::NameOf(i);
  return s;
}

// Every module's hook before the first scene, in module order. The first one
// that fails is logged with its module's name and clears the world (while the
// backend still exists); the run then ends with status 1.
bool RunBeforeFirstScene(const AppOptions& o, const std::vector<GameSetup>& setups) {
  for (auto& s : setups) {
    std::string error;
    if (s.beforeFirstScene && !s.beforeFirstScene(o, error)) {
      Log::Error(s.name + ": " + error);
      World::Reset();
      return false;
    }
  }
  return true;
}

// Runs the frames of a headless run; the picture of the last frame stays in `offscreen`.
int RunHeadless(const AppOptions& o, const std::vector<GameSetup>& setups, int startScene) {
  HeadlessBackend backend;
  auto offscreen = std::make_unique<OffscreenRenderer>(kWidth, kHeight);
  OffscreenRenderer* picture = offscreen.get();
  backend.SetRenderer(std::move(offscreen));
  backend.SetFps(o.Fps());
  backend.Attach();
  if (!RunBeforeFirstScene(o, setups)) return kExitFailure;
  SceneManager::LoadSceneNow(startScene);
  backend.StepFrames(o.FrameLimit());
  int status = kExitOk;
  if (o.screenshot && !picture->SavePng(*o.screenshot)) status = kExitFailure;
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

int RunWindowed(const AppOptions& o, const std::vector<GameSetup>& setups, int startScene) {
  DesktopBackend backend;
  DesktopBackend::Options bo;
  bo.width = kWidth;
  bo.height = kHeight;
  bo.fpsCap = o.Fps();
  std::string error;
  if (!backend.Open(bo, error)) {
    Log::Error(error);
    return kExitFailure;
  }
  backend.Attach();
  LogDesktopSetup(backend);
  if (!RunBeforeFirstScene(o, setups)) return kExitFailure;
  if (o.screenshot) backend.RequestScreenshot(*o.screenshot);
  SceneManager::LoadSceneNow(startScene);
  backend.Run(o.FrameLimit());
  World::Reset();
  return o.screenshot && backend.screenshotFailed() ? kExitFailure : kExitOk;
}
}  // namespace

std::vector<SceneEntry> ComposeBuildList(const std::vector<GameSetup>& setups) {
  std::vector<SceneEntry> list;
  for (auto& s : setups)
    if (s.scenes)
      for (auto& e : s.scenes()) list.push_back(std::move(e));
  for (auto& e : DemoScenes()) list.push_back(std::move(e));
  return list;
}

int RunApp(const std::string& program, int argc, const char* const* argv) {
  const std::vector<GameSetup> setups = GameSetups::All();
  AppOptions o;
  CommandLine cl(program);
  o.AddTo(cl);
  for (auto& s : setups)
    if (s.addFlags) s.addFlags(cl);
  if (!cl.Parse(argc, argv)) {
    PrintUsageError(cl, cl.error());
    return kExitUsage;
  }
  if (cl.helpRequested()) {
    std::fputs(cl.Help().c_str(), stdout);
    return kExitOk;
  }
  for (auto& s : setups) {
    std::string error;
    if (s.checkOptions && !s.checkOptions(o, error)) {
      PrintUsageError(cl, error);
      return kExitUsage;
    }
  }

  World::Reset();
  InstallDesktopServices(o.headless);
  SceneManager::SetBuildList(ComposeBuildList(setups));
  int startScene = 0;
  if (o.scene) {
    startScene = SceneManager::BuildIndexOf(*o.scene);
    if (startScene < 0) {
      PrintUsageError(cl, "unknown scene '" + *o.scene + "' (scenes: " + SceneNames() + ")");
      return kExitUsage;
    }
  }
  if (o.trace && !Trace::OpenFile(*o.trace)) {
    std::fprintf(stderr, "%s: cannot write the trace file %s\n", program.c_str(), o.trace->c_str());
    return kExitFailure;
  }
  uint64_t seed = o.seed ? *o.seed
                         : o.headless ? AppOptions::kDefaultHeadlessSeed
                                      : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);

  int status = o.headless ? RunHeadless(o, setups, startScene) : RunWindowed(o, setups, startScene);
  Trace::Close();
  return status;
}

}  // namespace hopsa
