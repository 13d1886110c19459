// How close the desktop backend's event times come to the real press. Under
// an X server (run it with xvfb-run -a), a second thread opens its own
// connection and presses and releases the A key through XTest (libXtst,
// loaded at run time) at random moments (fixed seed), reading the SDL
// performance counter just before each press is sent. The game loop runs
// DesktopBackend::StepFrame at 60 Hz without vsync (software renderer); each
// frame in which A went down turns the press's engine time back into the
// counter's clock (the frame's counter reading less the engine time between
// the frame's clock and the press) and compares it with the send time.
// Without XTest (or a display) SDL_PushEvent from the thread stands in,
// which SDL stamps when it is pushed, and the figures say so. `busy_ms`
// makes each frame's update step that long (a frame busy drawing: SDL is not
// pumped during it); `server_times:0` leaves out the X server's times, to
// measure SDL's stamps at the pump alone.
//
//   xvfb-run -a hopsa_bench --benchmark_filter=InputTimestamp
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "BenchRun.h"

namespace hopsa {
namespace {

const int kPresses = static_cast<int>(bench::Count(300));

// The few Xlib and XTest calls the sender needs, loaded at run time (only
// the libraries are installed, not their headers for XTest).
// The X server's focus follows the pointer while no window manager runs, so
// the pointer is moved onto the game's window first.
struct XTest {
  using Display = void;
  void* x11 = nullptr;
  void* xtst = nullptr;
  Display* (*openDisplay)(const char*) = nullptr;
  int (*closeDisplay)(Display*) = nullptr;
  unsigned char (*keysymToKeycode)(Display*, unsigned long) = nullptr;
  int (*flush)(Display*) = nullptr;
  int (*fakeMotion)(Display*, int, int, int, unsigned long) = nullptr;
  int (*fakeKey)(Display*, unsigned, int, unsigned long) = nullptr;
  bool Load() {
    x11 = dlopen("libX11.so.6", RTLD_NOW);
    xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) return false;
    openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(x11, "XOpenDisplay"));
    closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(x11, "XCloseDisplay"));
    keysymToKeycode = reinterpret_cast<decltype(keysymToKeycode)>(dlsym(x11, "XKeysymToKeycode"));
    flush = reinterpret_cast<decltype(flush)>(dlsym(x11, "XFlush"));
    fakeMotion = reinterpret_cast<decltype(fakeMotion)>(dlsym(xtst, "XTestFakeMotionEvent"));
    fakeKey = reinterpret_cast<decltype(fakeKey)>(dlsym(xtst, "XTestFakeKeyEvent"));
    return openDisplay && closeDisplay && keysymToKeycode && flush && fakeMotion && fakeKey;
  }
};

// A frame busy for a while in its update step, as a frame that draws much.
class Busy : public Component {
 public:
  double seconds = 0;
  void Update() override {
    const double end = DesktopBackend::NowSeconds() + seconds;
    while (DesktopBackend::NowSeconds() < end) {
    }
  }
};

void BM_InputTimestamp(benchmark::State& state) {
  const double busy = static_cast<double>(state.range(0)) / 1000.0;
  const bool serverTimes = state.range(1) != 0;
  for (auto _ : state) {
    World::Reset();
    Services::ResetToDefaults();
    Log::SetConsole(false);
    const char* display = std::getenv("DISPLAY");
    if (display && *display) setenv("SDL_VIDEODRIVER", "x11", 1);
    DesktopBackend backend;
    DesktopBackend::Options o;
    o.sound = false;
    o.vsync = false;
    o.width = 320;
    o.height = 240;
    o.serverEventTimes = serverTimes;
    std::string error;
    if (!backend.Open(o, error)) {
      state.SkipWithError(("no window: " + error).c_str());
      return;
    }
    backend.Attach();
    GameObject::Create("Busy").AddComponent<Busy>([&](Busy& b) { b.seconds = busy; });

    XTest x;
    XTest::Display* dpy = nullptr;
    const bool x11 = std::string(SDL_GetCurrentVideoDriver()) == "x11" && x.Load() && (dpy = x.openDisplay(nullptr));
    if (x11) {
      for (int i = 0; i < 30; ++i) backend.StepFrame(false);  // the window is mapped and shown
      int wx = 0, wy = 0;
      SDL_GetWindowPosition(backend.window()->window(), &wx, &wy);
      x.fakeMotion(dpy, -1, wx + o.width / 2, wy + o.height / 2, 0);
      x.flush(dpy);
      for (int i = 0; i < 10; ++i) backend.StepFrame(false);
    }
    constexpr unsigned long kKeysymA = 0x61;
    const unsigned keyA = x11 ? x.keysymToKeycode(dpy, kKeysymA) : 0;

    std::mutex lock;
    std::deque<double> sent;
    std::atomic<bool> stop{false};
    std::thread sender([&] {
      std::mt19937 random(7);
      std::uniform_real_distribution<double> gap(0.030, 0.090);
      for (int i = 0; i < kPresses && !stop; ++i) {
        SDL_Delay(static_cast<Uint32>(gap(random) * 1000));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1000));  // off the ms grid
        {
          std::lock_guard<std::mutex> g(lock);
          sent.push_back(DesktopBackend::NowSeconds());
        }
        if (x11) {
          x.fakeKey(dpy, keyA, 1, 0);
          x.flush(dpy);
        } else {
          SDL_Event e{};
          e.type = SDL_KEYDOWN;
          e.key.keysym.scancode = SDL_SCANCODE_A;
          SDL_PushEvent(&e);
        }
        SDL_Delay(20);
        if (x11) {
          x.fakeKey(dpy, keyA, 0, 0);
          x.flush(dpy);
        } else {
          SDL_Event e{};
          e.type = SDL_KEYUP;
          e.key.keysym.scancode = SDL_SCANCODE_A;
          SDL_PushEvent(&e);
        }
      }
    });
    std::vector<double> errors;
    const double deadline = DesktopBackend::NowSeconds() + kPresses * 0.12 + 5;
    while (errors.size() < static_cast<size_t>(kPresses) && DesktopBackend::NowSeconds() < deadline) {
      backend.StepFrame(false);
      if (!Input::GetKeyDown(Key::A)) continue;
      const double real = backend.lastFrameSeconds() - (Time::timeAsDouble - Input::GetKeyDownTime(Key::A));
      std::lock_guard<std::mutex> g(lock);
      if (sent.empty()) continue;
      errors.push_back((real - sent.front()) * 1000.0);
      sent.pop_front();
    }
    stop = true;
    sender.join();
    if (dpy) x.closeDisplay(dpy);
    backend.Detach();
    World::Reset();
    if (errors.empty()) {
      state.SkipWithError("no press arrived");
      return;
    }
    std::vector<double> sorted = errors;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0, absSum = 0;
    for (double e : sorted) {
      sum += e;
      absSum += std::abs(e);
    }
    const double n = static_cast<double>(sorted.size());
    state.counters["presses"] = n;
    state.counters["xtest"] = x11 ? 1 : 0;
    state.counters["mean_ms"] = sum / n;
    state.counters["mean_abs_ms"] = absSum / n;
    state.counters["min_ms"] = sorted.front();
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p95_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    state.counters["max_ms"] = sorted.back();
    state.counters["server_times"] = serverTimes ? 1 : 0;
    std::printf("%s, %s, frame busy %.0f ms: %zu presses, stamp - sent: mean %.3f ms, |mean| %.3f, min %.3f, median %.3f, "
                "p95 %.3f, max %.3f\n",
                x11 ? "XTest under X" : "SDL_PushEvent", serverTimes ? "X server times" : "SDL stamps at the pump", busy * 1000, sorted.size(), sum / n, absSum / n,
                sorted.front(), sorted[sorted.size() / 2], sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)],
                sorted.back());
  }
}
BENCHMARK(BM_InputTimestamp)
    ->ArgsProduct({{0, 8}, {1, 0}})
    ->ArgNames({"busy_ms", "server_times"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hopsa
