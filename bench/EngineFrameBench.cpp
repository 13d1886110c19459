// One engine frame with N components that update every frame: the fixed cost
// a scene pays per behaviour.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace hopsa {
namespace {

// Turns its object a little every frame, as a simple game behaviour does.
class Spinner : public Component {
 public:
  float speed = 90;
  void Update() override { transform().localRotationZ += speed * Time::deltaTime; }
};

void BM_EngineFrame(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  World::Reset();
  Services::ResetToDefaults();
  Log::SetConsole(false);
  World::Get().SetBackend(nullptr);
  for (int i = 0; i < count; ++i) {
    GameObject& o = GameObject::Create("Spinner");
    o.AddComponent<Spinner>([i](Spinner& s) { s.speed = 10.0f + static_cast<float>(i % 7); });
  }
  for (int i = 0; i < 10; ++i) World::Get().Frame(1.0 / 60);  // Starts run, scratch buffers grow

  uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) World::Get().Frame(1.0 / 60);
  uint64_t allocations = bench::AllocationCount() - allocationsBefore;

  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  World::Reset();
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hopsa
