// Soak: a headless run of a long stretch of game time (as fast as the CPU
// allows) on the real headless backend — its recording sound device and
// input script included — of
//   Soak/FreestyleAutoplay   Tumbo's Freestyle, the perfect player, one run;
//   Soak/LevelCycles         Kirra's Easy level over and over, the player
//                            missing every third note, so lives are lost and
//                            every game over starts the level again.
// After every frame of the groove the machine's next tick must lie on the
// exact fixed-increment grid from its start (start + k x tick) and be the
// first tick not yet due; any other tick is drift, counted in ticks. The
// counters report the largest drift, the resident memory at the start of the
// measured stretch (after a minute of warm-up) and at its end, and the number
// of live game objects then (for the cycles: the fewest and most seen at the
// start of a level), and the largest error of the 32-bit float clock that
// judging and note drawing read, against the exact clock.
//
// Registered only when HOPSA_SOAK_SECONDS is set (game seconds per case, e.g.
// 3600), so the ordinary benchmark run is not an hour longer; scripts/soak
// runs it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LevelBenchSupport.h"
#include "engine/SceneManager.h"
#include "game/level/Level.h"
#include "game/level/LevelLibrarySO.h"
#include "game/level/Machine.h"
#include "game/level/sim/AutoPlayer.h"

namespace hopsa {
namespace {

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The machine's tick grid, followed frame by frame.
struct TickWatch {
  const Machine* machine = nullptr;
  double start = 0, tick = 0;
  long long ticks = 0, worstDrift = 0, restarts = 0;

  void AfterFrame() {
    const Machine* m = Machine::Instance.get();
    const Level* level = Level::Instance.get();
    if (!m || !level || level->phase != LevelPhase::Groove) return;
    const double T = m->TimePerMachineTick();
    const double next = m->machineTickTime;
    const double k = (next - start) / T;
    if (m != machine || T != tick || next < start || std::fabs(k - std::round(k)) > 1e-6) {
      // A new machine or a (re)start: the grid begins at the next tick.
      if (machine) ++restarts;
      machine = m;
      tick = T;
      start = next;
      return;
    }
    // Ticks due by now on the exact grid, against those the machine fired.
    const double now = Time::time;
    const long long due = now < start ? 0 : static_cast<long long>(std::floor((now - start) / T)) + 1;
    const long long fired = std::llround(k);
    if (fired != due && std::getenv("HOPSA_SOAK_DEBUG"))
      std::fprintf(stderr, "drift at %.9f: start %.9f T %.9f next %.9f fired %lld due %lld frac %.3g\n", now, start, T,
                   next, fired, due, (now - start) / T - std::floor((now - start) / T));
    worstDrift = std::max(worstDrift, std::llabs(fired - due));
    ticks = std::max(ticks, fired);
  }
};

void SetUpRun(HeadlessBackend& backend, const char* level) {
  World::Reset();
  Services::ResetToDefaults();
  Log::SetConsole(false);
  Random::InitState(7);
  backend.Attach();
  backend.SetFps(60);
  std::string error;
  auto record = LevelLibrarySO::ByName(level, error);
  if (!record) std::fprintf(stderr, "soak: %s\n", error.c_str());
  AppState::levelSO = record.value_or(LevelSO());
}

void StartLevel(HeadlessBackend& backend, int missEvery) {
  SceneManager::LoadSceneNow("Level");
  GameObject::Create("AutoPlayer").AddComponent<AutoPlayer>([&](AutoPlayer& a) {
    a.script = &backend;
    a.missEvery = missEvery;
  });
}

void Soak(benchmark::State& state, const char* level, int missEvery) {
  const double seconds = std::atof(std::getenv("HOPSA_SOAK_SECONDS"));
  for (auto _ : state) {
    HeadlessBackend backend;
    SetUpRun(backend, level);
    bool left = false;
    SceneManager::SetBuildList({{"Intro", [] {}},
                                {"Home", [] {}},
                                {"Level Select", [] {}},
                                {"Level", [] { LevelScene::Build(); }}});
    const int listener = SceneManager::AddSceneLoaded([&](const std::string& name, int) { left = left || name != "Level"; });
    StartLevel(backend, missEvery);

    TickWatch watch;
    const double warmUp = std::min(60.0, seconds / 10);
    double rssStart = 0;
    long long levels = 1, frames = 0;
    size_t objectsMin = SIZE_MAX, objectsMax = 0, objectsAtWarmUp = 0;
    double clockError = 0;
    while (Time::timeAsDouble < seconds) {
      backend.StepFrame();
      ++frames;
      watch.AfterFrame();
      // Judging and note drawing read the 32-bit clock.
      clockError = std::max(clockError, std::fabs(static_cast<double>(Time::time) - Time::timeAsDouble));
      if (rssStart == 0 && Time::timeAsDouble >= warmUp) {
        rssStart = ResidentMegabytes();
        objectsAtWarmUp = World::Get().objects().size();
      }
      if (left) {  // game over or completed: the level again
        left = false;
        StartLevel(backend, missEvery);
        ++levels;
        backend.StepFrame();
        ++frames;
        const size_t objects = World::Get().objects().size();
        objectsMin = std::min(objectsMin, objects);
        objectsMax = std::max(objectsMax, objects);
      }
    }
    state.counters["game_seconds"] = Time::timeAsDouble;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["ticks_longest_machine_run"] = static_cast<double>(watch.ticks);
    state.counters["float_clock_error_max_ms"] = clockError * 1000;
    state.counters["tick_drift_max"] = static_cast<double>(watch.worstDrift);
    state.counters["machine_starts"] = static_cast<double>(watch.restarts + 1);
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["rss_start_MB"] = rssStart;
    state.counters["rss_end_MB"] = ResidentMegabytes();
    state.counters["objects_warmup"] = static_cast<double>(objectsAtWarmUp);
    state.counters["objects_end"] = static_cast<double>(World::Get().objects().size());
    if (levels > 1) {
      state.counters["objects_levelstart_min"] = static_cast<double>(objectsMin);
      state.counters["objects_levelstart_max"] = static_cast<double>(objectsMax);
    }
    state.counters["plays"] = static_cast<double>(backend.playCount());
    state.counters["plays_kept"] = static_cast<double>(backend.plays().size());
    state.counters["voices_kept"] = static_cast<double>(backend.audio().voices().size());
    state.counters["script_pending"] = static_cast<double>(backend.PendingEvents());
    std::string line = std::string("soak ") + level + ":";
    for (const auto& [name, counter] : state.counters) line += " " + name + "=" + std::to_string(counter.value);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (watch.worstDrift != 0) state.SkipWithError("a machine tick left the fixed-increment grid");
    SceneManager::RemoveSceneLoaded(listener);
    World::Reset();
  }
}

[[maybe_unused]] const bool registered = [] {
  if (!std::getenv("HOPSA_SOAK_SECONDS")) return false;
  benchmark::RegisterBenchmark("Soak/FreestyleAutoplay", Soak, "Tumbo:Freestyle", 0)
      ->Iterations(1)->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("Soak/LevelCycles", Soak, "Kirra:Easy", 3)->Iterations(1)->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
}  // namespace hopsa
