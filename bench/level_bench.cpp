// The whole level scene's frame as a player sees it: the machine, judging, the
// scrolling notes and background, the hero, the counters and their fades,
// drawn into the 1280x720 offscreen picture (software rendering, as on a
// machine without a GPU), with a perfect player; and its heap allocations per
// frame (C++ and C allocations alike), split into the frames that schedule a
// tact (which create its note records and note objects) and all the others.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "LevelBenchSupport.h"
#include "engine/World.h"
#include "game/level/Lives.h"
#include "game/level/Machine.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "BenchRun.h"

namespace hopsa {
namespace {

// The levels measured: Hard, Nightmare, Freestyle (its score changes every
// tick) and a Nightmare level with a note on every tick.
enum class Kind { Hard, Nightmare, Freestyle, Dense };

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Hard: return "Hard";
    case Kind::Nightmare: return "Nightmare";
    case Kind::Freestyle: return "Freestyle";
    case Kind::Dense: return "Nightmare, a note on every tick";
  }
  return "";
}

void BM_LevelSceneFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  const auto kind = static_cast<Kind>(state.range(1));
  // The offscreen picture's layout, or a desktop window's (no alpha channel).
  const bool window = state.range(2) != 0;
  const LevelDifficulty difficulty = kind == Kind::Hard        ? LevelDifficulty::Hard
                                     : kind == Kind::Freestyle ? LevelDifficulty::Freestyle
                                                               : LevelDifficulty::Nightmare;
  bench::BenchBackend backend;
  bench::StartLevelRun(backend, bench::EndlessLevel(HeroName::Vesna, difficulty),
                       draw ? std::make_unique<OffscreenRenderer>(
                                  1280, 720, window ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888)
                            : nullptr);
  bench::BuildLevelSceneWithPlayer();
  if (kind == Kind::Dense) {
    backend.StepFrame();  // the machine has taken the level's values
    bench::MakePatternsDense(*Machine::Instance);
  }
  // Past the count-in and the first patterns: pictures and texts are cached,
  // the overlay has faded in, notes fill both lanes.
  backend.StepFrames(12 * 60);
  Machine& m = *Machine::Instance;

  uint64_t allocations = 0, otherAllocations = 0;
  int64_t frames = 0, framesWithAllocations = 0, otherFrames = 0, otherFramesWithAllocations = 0;
  for (auto _ : state) {
    const int tacts = m.tactCounter;
    const uint64_t before = bench::AllocationCount();
    backend.StepFrame();
    const uint64_t n = bench::AllocationCount() - before;
    allocations += n;
    framesWithAllocations += n > 0 ? 1 : 0;
    ++frames;
    if (m.tactCounter == tacts) {
      otherAllocations += n;
      otherFramesWithAllocations += n > 0 ? 1 : 0;
      ++otherFrames;
    }
  }
  if (Lives::Instance->counter != 3) state.SkipWithError("the perfect player lost a life");
  const double f = frames ? static_cast<double>(frames) : 1.0;
  const double o = otherFrames ? static_cast<double>(otherFrames) : 1.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / f;
  state.counters["frames_allocating"] = static_cast<double>(framesWithAllocations) / f;
  state.counters["allocs_no_tact_frame"] = static_cast<double>(otherAllocations) / o;
  state.counters["no_tact_frames_allocating"] = static_cast<double>(otherFramesWithAllocations);
  state.SetLabel(std::string(draw ? (window ? "drawn 1280x720 (software, window layout)" : "drawn 1280x720 (software)")
                                   : "logic only") +
                 ", " + KindName(kind));
  World::Reset();
  backend.Detach();
  AppState::levelSO.reset();
}
BENCHMARK(BM_LevelSceneFrame)
    ->ArgNames({"draw", "level", "window"})
    ->Args({1, static_cast<int>(Kind::Nightmare), 0})
    ->Args({1, static_cast<int>(Kind::Hard), 0})
    ->Args({1, static_cast<int>(Kind::Freestyle), 0})
    ->Args({1, static_cast<int>(Kind::Dense), 0})
    ->Args({1, static_cast<int>(Kind::Nightmare), 1})
    ->Args({0, static_cast<int>(Kind::Nightmare), 0})
    ->Args({0, static_cast<int>(Kind::Freestyle), 0})
    ->Args({0, static_cast<int>(Kind::Dense), 0})
    ->Iterations(bench::Count(1200))  // twenty seconds of play: every measurement sees the same tacts
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hopsa
