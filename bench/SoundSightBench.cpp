// How far apart a machine note's sound and its sight are: the real level
// scene with the perfect pointer player on the manual clock at 30, 60 and 144
// frames a second, with the headless sound recorder (one 256-frame buffer at
// 48 kHz, as the desktop mixer's default). For every machine note the moment
// it reaches the hit line (between two frames, from its drawn positions) is
// compared with the start of its sound on the audio clock: sound less sight,
// in milliseconds (positive: heard after it is seen). Also printed: the
// delay from a tick to its sound.
//
//   hopsa_bench --benchmark_filter=SoundSight
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "LevelBenchSupport.h"
#include "support/HitLineWatch.h"

namespace hopsa {
namespace {

void BM_SoundSight(benchmark::State& state) {
  const double fps = static_cast<double>(state.range(0));
  for (auto _ : state) {
    HeadlessBackend backend;
    bench::StartLevelRun(backend, bench::EndlessLevel(HeroName::Kirra, LevelDifficulty::Hard));
    backend.SetFps(fps);
    std::map<double, double> started;  // a machine note's tick -> its sound's start
    double delay = 0;
    const int listener = Audio::AddPlayListener([&](const SoundPlay& p) {
      if (!p.scheduled) return;
      delay = p.startTime - p.due;
      if (p.clip.rfind("Metronome", 0) != 0) started[p.due] = p.startTime;
    });
    bench::BuildLevelSceneWithPlayer();
    test::HitLineWatch watch;
    while (Time::timeAsDouble < 60.0) {
      backend.StepFrame();
      watch.Look();
    }
    const std::map<double, double>& crossed = watch.crossed;
    Audio::RemovePlayListener(listener);
    std::vector<double> offsets;
    for (const auto& [tick, start] : started)  // the same tick, give or take the float clock's rounding
      if (auto it = crossed.lower_bound(tick - 1e-5); it != crossed.end() && it->first < tick + 1e-5)
        offsets.push_back((start - it->second) * 1000.0);
    double sum = 0, worst = 0;
    for (double o : offsets) {
      sum += o;
      worst = std::max(worst, std::abs(o));
    }
    const double mean = offsets.empty() ? 0 : sum / static_cast<double>(offsets.size());
    state.counters["notes"] = static_cast<double>(offsets.size());
    state.counters["sounds"] = static_cast<double>(started.size());
    state.counters["crossings"] = static_cast<double>(crossed.size());
    state.counters["mean_ms"] = mean;
    state.counters["max_abs_ms"] = worst;
    state.counters["delay_ms"] = delay * 1000.0;
    std::printf("%3.0f fps: %zu machine notes, sound after sight mean %.3f ms, max |offset| %.3f ms; "
                "tick to sound %.2f ms\n",
                fps, offsets.size(), mean, worst, delay * 1000.0);
    World::Reset();
  }
}
BENCHMARK(BM_SoundSight)->Arg(30)->Arg(60)->Arg(144)->ArgName("fps")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hopsa
