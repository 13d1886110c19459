// The desktop mixer's buffer: is 256 frames at 48 kHz (5.3 ms) safe here?
//
// The machine has no sound card, so the mixer runs on SDL's disk driver,
// which writes each mixed buffer to a file and then sleeps about one buffer
// length — an audio thread paced like a real device. The device's mix
// observer records when every mixer callback ran and how long mixing took,
// while 16 voices play and the main thread draws demo frames. A real
// device with double buffering drops out when a callback comes more than two
// periods after the previous one, or when the thread cannot keep up with
// real time; both are counted.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/MixerAudioDevice.h"
#include "scenes/DemoScene.h"
#include "LevelBenchSupport.h"
#include "BenchRun.h"

namespace hopsa {
namespace {

struct CallbackLog {
  static constexpr size_t kMax = 8192;
  std::array<Uint64, kMax> start{}, end{};
  std::atomic<size_t> count{0};
  std::atomic<int> bytes{0};
};

// The device reports every call-back's start and end (performance counter).
void OnMix(void* user, uint64_t begin, uint64_t end, int frames) {
  auto* log = static_cast<CallbackLog*>(user);
  size_t i = log->count.load(std::memory_order_relaxed);
  if (i >= CallbackLog::kMax) return;
  log->start[i] = begin;
  log->end[i] = end;
  log->bytes.store(frames * 4, std::memory_order_relaxed);
  log->count.store(i + 1, std::memory_order_release);
}

void BM_MixerBuffer(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const double seconds = bench::Seconds(3.0);
  auto rawFile = std::filesystem::temp_directory_path() / "hopsa-bench-mixer.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Log::SetConsole(false);

  for (auto _ : state) {
    auto log = std::make_unique<CallbackLog>();
    MixerAudioDevice dev({48000, frames, 32});
    if (!dev.ok()) {
      state.SkipWithError(dev.error().c_str());
      break;
    }
    // A busy mixer: 16 voices at once.
    if (const AudioClip* click = Resources::LoadClip("Sounds/Click"))
      for (int i = 0; i < 16; ++i) dev.Play(*click, 0.05f, true);
    dev.SetMixObserver(OnMix, log.get());

    // Meanwhile the main thread draws demo frames as fast as it can.
    World::Reset();
    Services::ResetToDefaults();
    HeadlessBackend backend;
    backend.SetRenderer(std::make_unique<OffscreenRenderer>(1280, 720));
    backend.Attach();
    SceneManager::SetBuildList(DemoScenes());
    SceneManager::LoadSceneNow("Demo");
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 t0 = SDL_GetPerformanceCounter();
    int drawn = 0;
    while (static_cast<double>(SDL_GetPerformanceCounter() - t0) / freq < seconds) {
      backend.StepFrame();
      ++drawn;
    }
    dev.SetMixObserver(nullptr, nullptr);
    World::Reset();
    backend.Detach();

    size_t n = log->count.load(std::memory_order_acquire);
    if (n < 3) {
      state.SkipWithError("the mixer callback did not run");
      break;
    }
    const int callbackFrames = log->bytes.load() / 4;  // 16-bit stereo
    const double period = static_cast<double>(callbackFrames) / dev.obtainedFrequency();
    double maxGap = 0, mixSum = 0, mixMax = 0;
    int late = 0;
    for (size_t i = 0; i < n; ++i) {
      double mix = static_cast<double>(log->end[i] - log->start[i]) / freq;
      mixSum += mix;
      mixMax = std::max(mixMax, mix);
      if (i == 0) continue;
      double gap = static_cast<double>(log->start[i] - log->start[i - 1]) / freq;
      maxGap = std::max(maxGap, gap);
      if (gap > 2 * period) ++late;
    }
    double span = static_cast<double>(log->start[n - 1] - log->start[0]) / freq;
    double realtime = static_cast<double>(n - 1) * period / span;  // >= 1: keeps up with the device

    state.counters["buffer_frames"] = callbackFrames;
    state.counters["buffer_ms"] = period * 1000;
    state.counters["callbacks"] = static_cast<double>(n);
    state.counters["realtime_ratio"] = realtime;
    state.counters["max_gap_ms"] = maxGap * 1000;
    state.counters["late_callbacks"] = late;
    state.counters["mix_us_mean"] = mixSum / static_cast<double>(n) * 1e6;
    state.counters["mix_us_max"] = mixMax * 1e6;
    state.counters["frames_drawn"] = drawn;
    char label[160];
    std::snprintf(label, sizeof label, "%d frames at %d Hz = %.2f ms; %d late of %zu; worst mix %.0f us", callbackFrames,
                  dev.obtainedFrequency(), period * 1000, late, n, mixMax * 1e6);
    state.SetLabel(label);
  }
  std::error_code ec;
  std::filesystem::remove(rawFile, ec);
}
BENCHMARK(BM_MixerBuffer)->Arg(128)->Arg(256)->Arg(512)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Sounds on the beat in real time: an endless Kirra Hard level (a 500 ms
// beat, not the first level, so no spoken help first) played by the perfect player with the frame loop held at 30, 60 or 144
// frames per second, the engine clock advancing by the real time between
// frames as on the desktop. The sound card is emulated by a thread that asks
// the device for 256 frames every 5.333 ms of the steady clock (SDL's dummy
// and disk drivers pace in whole milliseconds, 3 to 7 % fast, which no real
// card does). The metronome's intervals are read from the start frames the
// mixer gave its voices, and compared with the machine's beat.
class MixerBackend : public HeadlessBackend {
 public:
  explicit MixerBackend(MixerAudioDevice& d) : device_(d) {}
  IAudioDevice* Audio() override { return &device_; }

 private:
  MixerAudioDevice& device_;
};

void BM_BeatOnTheMixer(benchmark::State& state) {
  const double fps = static_cast<double>(state.range(0));
  const double seconds = bench::Seconds(20.0, 2.5);  // the count-in's clicks, at least three
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Log::SetConsole(false);
  for (auto _ : state) {
    MixerAudioDevice::Settings settings;
    settings.manualMix = true;
    MixerAudioDevice dev(settings);
    if (!dev.ok()) {
      state.SkipWithError(dev.error().c_str());
      break;
    }
    std::atomic<bool> running{true};
    std::thread card([&] {
      std::vector<int16_t> buffer(512);
      const auto period = std::chrono::duration<double>(256.0 / dev.obtainedFrequency());
      auto next = std::chrono::steady_clock::now();
      while (running.load()) {
        std::fill(buffer.begin(), buffer.end(), 0);
        dev.MixInto(buffer.data(), 256, SDL_GetPerformanceCounter());
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        std::this_thread::sleep_until(next);
      }
    });
    MixerBackend backend(dev);
    bench::StartLevelRun(backend, bench::EndlessLevel(HeroName::Kirra, LevelDifficulty::Hard));
    std::vector<int64_t> clicks;
    const int listener = Audio::AddPlayListener([&](const SoundPlay& p) {
      if (p.scheduled && p.clip.rfind("Metronome", 0) == 0) clicks.push_back(p.sample);
    });
    SceneManager::SetBuildList({{"Level", [] { bench::BuildLevelSceneWithPlayer(); }}});
    SceneManager::LoadSceneNow("Level");
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto framePeriod = std::chrono::duration<double>(1.0 / fps);
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 t0 = last;
    auto next = std::chrono::steady_clock::now();
    double beat = 0, tick = 0;
    while (static_cast<double>(SDL_GetPerformanceCounter() - t0) / freq < seconds) {
      const Uint64 now = SDL_GetPerformanceCounter();
      backend.SetFrameStep(static_cast<double>(now - last) / freq);
      last = now;
      backend.StepFrame();
      if (Machine* m = Machine::Instance.get()) {
        tick = static_cast<double>(m->TimePerMachineTick());
        beat = tick * m->notesPerBeat;
      }
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(framePeriod);
      std::this_thread::sleep_until(next);
    }
    Audio::RemovePlayListener(listener);
    World::Reset();
    backend.Detach();
    running = false;
    card.join();
    if (clicks.size() < 3 || beat <= 0) {
      state.SkipWithError("too few metronome clicks");
      break;
    }
    const double rate = dev.obtainedFrequency();
    double worst = 0;
    for (size_t i = 1; i < clicks.size(); ++i) {
      // The count-in clicks every second tick, the groove every beat: both are
      // whole multiples of the tick.
      const double interval = static_cast<double>(clicks[i] - clicks[i - 1]) / rate;
      worst = std::max(worst, std::abs(interval - std::round(interval / tick) * tick));
    }
    state.counters["clicks"] = static_cast<double>(clicks.size());
    state.counters["beat_ms"] = beat * 1000;
    state.counters["worst_interval_error_ms"] = worst * 1000;
    state.counters["late_starts"] = dev.lateStarts();
    char label[160];
    std::snprintf(label, sizeof label, "%.0f fps: %zu clicks, worst interval error %.4f ms of a %.1f ms beat", fps,
                  clicks.size(), worst * 1000, beat * 1000);
    state.SetLabel(label);
  }
}
BENCHMARK(BM_BeatOnTheMixer)->Arg(30)->Arg(60)->Arg(144)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace hopsa
