// The rhythm machine's cost per frame during Groove, judging and input
// included, after a given number of patterns has been played; and its heap
// allocations per frame, split by what the frame did.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "LevelBenchSupport.h"
#include "engine/World.h"
#include "game/level/Hero.h"
#include "game/level/Level.h"
#include "game/level/Lives.h"
#include "game/level/Machine.h"
#include "game/level/UserInput.h"
#include "BenchRun.h"

namespace hopsa {
namespace {

using bench::PointerPlayer;

LevelSO EndlessLevel() { return bench::EndlessLevel(HeroName::Kirra, LevelDifficulty::Hard); }

// The machine and what it needs to run and judge: level, hero, lives, input.
void BuildMachineOnly() {
  GameObject& levelObject = GameObject::Create("Level");
  levelObject.AddComponent<Level>([](Level& l) { l.testedLevelSO = EndlessLevel(); });
  GameObject& heroObject = GameObject::Create("Hero");
  heroObject.transform.localPosition = Vec3(0, -2, 0);
  heroObject.AddComponent<Hero>();
  GameObject::Create("Lives").AddComponent<Lives>();
  GameObject::Create("Machine").AddComponent<Machine>([&](Machine& m) {
    m.hero = &heroObject;
    m.highPattern = NewBoolArray(8);
    m.lowPattern = NewBoolArray(8);
  });
  GameObject::Create("Player").AddComponent<PointerPlayer>();
  GameObject::Create("UserInput").AddComponent<UserInput>();
}

void RunMachine(benchmark::State& state, bool fullScene) {
  const int patterns = static_cast<int>(state.range(0));
  bench::BenchBackend backend;  // no renderer: logic only
  bench::StartLevelRun(backend, EndlessLevel());
  if (fullScene) {
    bench::BuildLevelSceneWithPlayer();
  } else {
    BuildMachineOnly();
  }
  // Play until `patterns` patterns have been generated.
  while (!Machine::Instance || Machine::Instance->patternCounter < patterns) backend.StepFrame();
  Machine& m = *Machine::Instance;

  uint64_t quietAllocs = 0, tactAllocs = 0, judgedAllocs = 0, removedAllocs = 0, soundAllocs = 0;
  int64_t quietFrames = 0, tactFrames = 0, judgedFrames = 0, removedFrames = 0, soundFrames = 0;
  for (auto _ : state) {
    const int tacts = m.tactCounter;
    const bool active = UserInput::Instance->Active;
    const size_t objects = World::Get().objects().size();
    const size_t sounds = backend.plays().size();
    const uint64_t before = bench::AllocationCount();
    backend.StepFrame();
    const uint64_t allocs = bench::AllocationCount() - before;
    if (m.tactCounter != tacts) {
      tactAllocs += allocs;
      ++tactFrames;
    } else if (active && !UserInput::Instance->Active) {  // a hit started a hop
      judgedAllocs += allocs;
      ++judgedFrames;
    } else if (World::Get().objects().size() < objects) {  // notes that scrolled away were removed
      removedAllocs += allocs;
      ++removedFrames;
    } else if (backend.plays().size() != sounds) {  // the engine recorded a sound
      soundAllocs += allocs;
      ++soundFrames;
    } else {
      quietAllocs += allocs;
      ++quietFrames;
    }
  }
  if (Lives::Instance->counter != 3) state.SkipWithError("the perfect player lost a life");
  auto avg = [](uint64_t a, int64_t n) { return n ? static_cast<double>(a) / static_cast<double>(n) : 0.0; };
  state.counters["allocs_quiet_frame"] = avg(quietAllocs, quietFrames);
  state.counters["allocs_hit_frame"] = avg(judgedAllocs, judgedFrames);
  state.counters["allocs_tact_frame"] = avg(tactAllocs, tactFrames);
  if (fullScene) {
    state.counters["allocs_removal_frame"] = avg(removedAllocs, removedFrames);
    state.counters["allocs_sound_frame"] = avg(soundAllocs, soundFrames);
  }
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["patterns_at_start"] = static_cast<double>(patterns);
  state.counters["patterns_at_end"] = static_cast<double>(m.patternCounter);
  World::Reset();
  AppState::levelSO.reset();
}

void BM_MachineGrooveFrame(benchmark::State& state) { RunMachine(state, false); }
void BM_LevelSceneLogicFrame(benchmark::State& state) { RunMachine(state, true); }

// A fixed number of frames (40 s of play, five patterns), so each case
// measures the frames just after its own pattern count: left to choose, the
// library would run millions of frames and every case would end thousands of
// patterns further on.
BENCHMARK(BM_MachineGrooveFrame)->Arg(1)->Arg(64)->Arg(512)->Iterations(bench::Count(2400))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSceneLogicFrame)->Arg(1)->Arg(512)->Iterations(bench::Count(2400))->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hopsa
