// One headless frame of the demo scene, with and without drawing into the
// 1280x720 offscreen picture (software rendering: the desktop's GPU renderer
// is faster still).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "scenes/DemoScene.h"

namespace hopsa {
namespace {

void BM_DemoFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  World::Reset();
  Services::ResetToDefaults();
  Log::SetConsole(false);
  HeadlessBackend backend;
  if (draw) backend.SetRenderer(std::make_unique<OffscreenRenderer>(1280, 720));
  backend.Attach();
  SceneManager::SetBuildList(DemoScenes());
  SceneManager::LoadSceneNow("Demo");
  backend.StepFrames(60);  // past the first click: textures and texts are cached

  uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) backend.StepFrame();
  uint64_t allocations = bench::AllocationCount() - allocationsBefore;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetLabel(draw ? "drawn 1280x720 (software)" : "logic only");
  World::Reset();
  backend.Detach();
}
BENCHMARK(BM_DemoFrame)->ArgName("draw")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hopsa
