// The browser game: the shared start (app/common/GameStart.h) with the
// browser's services and backend, then one World::Frame per animation frame
// through emscripten_set_main_loop. Flags come from the page address's query:
// "?autoplay&seed=3" runs as "--autoplay --seed 3"; "?trace" hands the
// game's trace lines to the page (window.hopsaGame.trace()); "visit" and
// "server" are the page's own (web/host.js).
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/common/GameStart.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/options/PlayerOptions.h"
#include "game/shell/Character.h"
#include "game/shell/SaveGame.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebJs.h"
#include "platform/web/WebServices.h"

namespace hopsa {
namespace {

// Where the page's file package puts the game's data (see scripts/build-web).
constexpr const char* kAssetFolder = "/assets";
// The portal configuration the page got from the portal that serves it (the
// hosts of that very origin), written by the page before the game starts;
// without it the packaged Config/portal.json holds.
constexpr const char* kPageConfig = "/portal-config.json";

WebBackend* gBackend = nullptr;
bool gFirstFrameSeen = false;
bool gTraceToPage = false;

// The query "a&b=1" as flags {"--a", "--b", "1"}. Only plain flag names pass;
// anything else is left out with a warning.
std::vector<std::string> FlagsFromQuery(const std::string& query) {
  std::vector<std::string> args;
  size_t start = 0;
  while (start < query.size()) {
    size_t end = query.find('\n', start);
    if (end == std::string::npos) end = query.size();
    const std::string item = query.substr(start, end - start);
    start = end + 1;
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    bool plain = !key.empty();
    for (char c : key) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '-');
    // The page's own: who visits, the page's server answer, its stall time-out.
    if (key == "visit" || key == "server" || key == "stall") continue;
    if (key == "trace") {
      // The trace goes to the page (window.hopsaGame.trace()), not to a file.
      gTraceToPage = true;
      continue;
    }
    if (!plain || key == "assets" || key == "config" || key == "help") {
      if (!key.empty()) Log::Warning("Page address flag left out: " + key);
      continue;
    }
    args.push_back("--" + key);
    if (!value.empty()) args.push_back(value);
    // The perfect player needs a backend that replays an input script; the
    // shared start knows such a backend only as --headless. The browser
    // backend replays one too, on the page's own clock.
    if (key == "autoplay" || key == "inputs") args.push_back("--headless");
  }
  return args;
}

void InstallWebServices(const std::shared_ptr<WebPageBridge>& bridge) {
  Services::ResetToDefaults();
  Application::SetPlatform(RuntimePlatform::WebGL);
  Services::SetHttp(std::make_shared<FetchHttp>());
  Services::SetPreferences(std::make_shared<LocalStoragePreferences>());
  Services::SetCredentials(std::make_shared<NoBrowserCredentials>());
  Services::SetCompression(std::make_shared<PakoCompression>());
  Services::SetUrlOpener(std::make_shared<WindowUrlOpener>());
  Services::SetPageBridge(bridge);
  // The system's reduced motion is the default until the player chooses.
  PlayerOptions::SetSystemReducedMotion(SystemPrefersReducedMotion());
  // Every DOM event carries its own timeStamp: presses are judged at it by default.
  PlayerOptions::SetStampedInput(true);
}

void RunFrame() {
  hopsa_web_frame_begin();
  gBackend->StepFrame();
  hopsa_web_frame_end();
  if (!gFirstFrameSeen) {
    gFirstFrameSeen = true;
    hopsa_web_first_frame();
  }
}

int Start() {
  Log::SetConsole(false);
  Log::AddSink([](LogLevel level, const std::string& line) {
    hopsa_web_log(level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0, line.c_str());
  });

  std::vector<std::string> args{"hopsa", "--assets", kAssetFolder};
  if (::access(kPageConfig, R_OK) == 0) {
    args.push_back("--config");
    args.push_back(kPageConfig);
  }
  for (auto& a : FlagsFromQuery(web::TakeJsString(hopsa_web_query()))) args.push_back(std::move(a));
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());

  const std::vector<GameSetup> setups = GameSetups::All();
  AppOptions o;
  std::string usageLine;
  if (auto exit = ReadCommandLine("hopsa", static_cast<int>(argv.size()), argv.data(), "/", setups, o, usageLine))
    return *exit;

  World::Reset();
  auto bridge = std::make_shared<WebPageBridge>();
  InstallWebServices(bridge);

  int status = kExitOk;
  std::optional<int> startScene = PrepareGame("hopsa", usageLine, o, setups, status);
  if (!startScene) return status;

  if (gTraceToPage) Trace::SetSink([](const std::string& line) { hopsa_web_trace(line.c_str()); });

  static WebBackend backend;  // lives as long as the page
  gBackend = &backend;
  backend.Open();
  backend.Attach();
  backend.SetPageBridge(bridge.get());
  SceneManager::AddSceneLoaded([](const std::string& name, int) { hopsa_web_scene(name.c_str()); });

  if (!EnterFirstScene(o, setups, *startScene)) return kExitFailure;
  // 0 frames per second: one frame per requestAnimationFrame.
  emscripten_set_main_loop(RunFrame, 0, /*simulate_infinite_loop=*/1);
  return kExitOk;
}

}  // namespace
}  // namespace hopsa

// For the page's tests: how many "Completed" ticks the running scene shows
// (Level Select ticks every completed level), so a test sees a loaded
// progress on the screen's own objects.
extern "C" EMSCRIPTEN_KEEPALIVE int hopsa_web_completed_ticks() {
  int n = 0;
  for (const auto& o : hopsa::World::Get().objects())
    if (o && !o->IsDestroyed() && o->name == hopsa::Character::kCompletedChild && o->activeInHierarchy()) ++n;
  return n;
}

// For the page's tests: the engine clock (seconds), which stands still while
// the page shows no frames.
extern "C" EMSCRIPTEN_KEEPALIVE double hopsa_web_engine_time() { return hopsa::Time::timeAsDouble; }
// For the page's tests: where the object named `name` (the first active one,
// else the first) is drawn this frame, in canvas pixels: out = {x, y, w, h,
// active (1/0), frame number}. A sprite's rectangle is the main camera's
// picture of it, a UI object's its rectangle. 0 when there is no such object.
extern "C" EMSCRIPTEN_KEEPALIVE int hopsa_web_object_rect(const char* name, float* out) {
  using namespace hopsa;
  const GameObject* found = nullptr;
  for (const auto& o : World::Get().objects())
    if (o && !o->IsDestroyed() && o->name == name && (!found || (!found->activeInHierarchy() && o->activeInHierarchy())))
      found = o.get();
  if (!found) return 0;
  Rect r{0, 0, 0, 0};
  if (const auto* ui = found->GetComponent<RectTransform>()) {
    r = ui->ScreenRect();
  } else if (const auto* s = found->GetComponent<SpriteRenderer>(); s && Camera::main()) {
    const Camera* cam = Camera::main();
    const Vec2 size = s->WorldSize();
    const Vec2 c = cam->WorldToScreen(s->transform().WorldPosition());
    const float w = std::abs(size.x) * cam->PixelsPerUnit(), h = std::abs(size.y) * cam->PixelsPerUnit();
    r = Rect{c.x - w / 2, c.y - h / 2, w, h};
  }
  out[0] = r.x;
  out[1] = r.y;
  out[2] = r.w;
  out[3] = r.h;
  out[4] = found->activeInHierarchy() ? 1 : 0;
  out[5] = static_cast<float>(Time::frameCount);
  return 1;
}

// The page goes (pagehide): a progress that waits to be stored goes once
// more, as a request that outlives the page.
extern "C" EMSCRIPTEN_KEEPALIVE void hopsa_web_page_hide() { hopsa::SaveGame::SendAsThePageGoes(); }

int main() {
  const int status = hopsa::Start();
  if (status != hopsa::kExitOk) hopsa::Log::Error("The game could not start (exit status " + std::to_string(status) + ")");
  return status;
}
