// The whole level scene's frame as a player sees it: the machine, judging, the
// scrolling notes and background, the hero, the counters and their fades,
// drawn into the 1280x720 offscreen picture (software rendering, as on a
// machine without a GPU), with a perfect player; and its heap allocations per
// frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "LevelBenchSupport.h"
#include "engine/World.h"
#include "game/level/Lives.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace hopsa {
namespace {

void BM_LevelSceneFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  const auto difficulty = state.range(1) != 0 ? LevelDifficulty::Nightmare : LevelDifficulty::Hard;
  // The offscreen picture's layout, or a desktop window's (no alpha channel).
  const bool window = state.range(2) != 0;
  HeadlessBackend backend;
  bench::StartLevelRun(backend, bench::EndlessLevel(HeroName::Vesna, difficulty),
                       draw ? std::make_unique<OffscreenRenderer>(
                                  1280, 720, window ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888)
                            : nullptr);
  bench::BuildLevelSceneWithPlayer();
  // Past the count-in and the first patterns: pictures and texts are cached,
  // the overlay has faded in, notes fill both lanes.
  backend.StepFrames(12 * 60);

  uint64_t allocations = 0;
  int64_t frames = 0, framesWithAllocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::AllocationCount();
    backend.StepFrame();
    const uint64_t n = bench::AllocationCount() - before;
    allocations += n;
    framesWithAllocations += n > 0 ? 1 : 0;
    ++frames;
  }
  if (Lives::Instance->counter != 3) state.SkipWithError("the perfect player lost a life");
  const double f = frames ? static_cast<double>(frames) : 1.0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / f;
  state.counters["frames_allocating"] = static_cast<double>(framesWithAllocations) / f;
  state.SetLabel(std::string(draw ? (window ? "drawn 1280x720 (software, window layout)" : "drawn 1280x720 (software)")
                                   : "logic only") +
                 ", " + EnumName(difficulty));
  World::Reset();
  backend.Detach();
  AppState::levelSO.reset();
}
BENCHMARK(BM_LevelSceneFrame)
    ->ArgNames({"draw", "nightmare", "window"})
    ->Args({1, 1, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 1})
    ->Args({0, 1, 0})
    ->Iterations(600)  // ten seconds of play: every measurement sees the same tacts
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hopsa
