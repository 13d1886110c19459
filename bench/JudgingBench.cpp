// How far from the press a press is judged, by the frame's clock and by the
// press's own time: 10,000 presses at random times around the player's notes
// (fixed seed), frames at 60 Hz and at 30 Hz, through the real machine and
// input step. The error is the engine time the press met the windows at
// less the time it was pressed: by frame, the delivering frame's clock; by
// timestamp, the stamp (here the script's exact time, so what is left is the
// machine's own rounding; a backend adds its stamp's error, see
// DesktopBackend). Also counted: verdicts that differ from the press's true
// place (inside its note's window or not). The third way is the default a
// player gets who never chose: here the presses carry stamps, as every
// desktop and browser backend's do, so the default is what such a backend
// sets (PlayerOptions::SetStampedInput).
//
//   hopsa_bench --benchmark_filter=JudgingError
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "LevelBenchSupport.h"
#include "game/level/Hero.h"
#include "game/level/Level.h"
#include "game/level/Lives.h"
#include "game/level/MachineValues.h"
#include "game/level/UserInput.h"
#include "engine/MemoryPreferences.h"
#include "engine/Services.h"
#include "game/options/PlayerOptions.h"
#include "BenchRun.h"

namespace hopsa {
namespace {

constexpr int kPressesPerRun = 100;
const int kPresses = bench::Smoke() ? kPressesPerRun : 10000;

// The machine with what it needs to run and judge. The authored pattern (a
// note every other tick, rests between) in the pattern editor's mode: every
// press can only meet its own note, and an unheard window costs nothing.
void BuildMachine(const LevelSO& level) {
  GameObject& levelObject = GameObject::Create("Level");
  levelObject.AddComponent<Level>([&](Level& l) { l.testedLevelSO = level; });
  GameObject& heroObject = GameObject::Create("Hero");
  heroObject.transform.localPosition = Vec3(0, -2, 0);
  heroObject.AddComponent<Hero>();
  GameObject::Create("Lives").AddComponent<Lives>();
  const MachineValues values;
  GameObject::Create("Machine").AddComponent<Machine>([&](Machine& m) {
    m.hero = &heroObject;
    m.highPattern = std::make_shared<std::vector<bool>>(values.highPattern);
    m.lowPattern = std::make_shared<std::vector<bool>>(values.lowPattern);
    m.patternEditorMode = true;
  });
  GameObject::Create("UserInput").AddComponent<UserInput>();
}

struct Figures {
  double mean = 0, median = 0, p95 = 0, max = 0;  // ms
};

Figures Summarise(std::vector<double> errorsMs) {
  Figures f;
  if (errorsMs.empty()) return f;
  std::sort(errorsMs.begin(), errorsMs.end());
  double sum = 0;
  for (double e : errorsMs) sum += e;
  f.mean = sum / static_cast<double>(errorsMs.size());
  f.median = errorsMs[errorsMs.size() / 2];
  f.p95 = errorsMs[std::min(errorsMs.size() - 1, errorsMs.size() * 95 / 100)];
  f.max = errorsMs.back();
  return f;
}

void BM_JudgingError(benchmark::State& state) {
  const double fps = static_cast<double>(state.range(0));
  const int way = static_cast<int>(state.range(1));  // 0 by frame, 1 by timestamp, 2 the default
  const char* wayName = way == 0 ? "frame" : way == 1 ? "timestamp" : "default";
  bool byTimestamp = way == 1;
  for (auto _ : state) {
    std::mt19937 random(20261224);
    std::vector<double> errors;
    errors.reserve(kPresses);
    int wrongVerdicts = 0, unjudged = 0, presses = 0;
    // Runs of a hundred presses, each on a fresh world: the clock stays near
    // a level's (the game's float clock would round by a millisecond after
    // hours of play, which is not what is measured here).
    while (presses < kPresses) {
      bench::BenchBackend backend;
      LevelSO level = bench::EndlessLevel(HeroName::Kirra, LevelDifficulty::Hard);
      bench::StartLevelRun(backend, level);
      backend.SetFps(fps);
      if (way == 2) {  // nothing chosen: a fresh store, and a backend that stamps its presses
        Services::SetPreferences(std::make_shared<MemoryPreferences>());
        PlayerOptions::SetStampedInput(true);
        byTimestamp = PlayerOptions::Current().judgeByTimestamp;
      } else {
        PlayerOptions options;
        options.judgeByTimestamp = byTimestamp;
        PlayerOptions::Apply(options);
      }
      BuildMachine(level);
      std::shared_ptr<NoteConfig> pending;  // the note of the press in flight
      double pressTime = 0;
      bool inside = false;
      int judgedBefore = 0;
      const int runEnd = std::min(kPresses, presses + kPressesPerRun);
      while (presses < runEnd || pending) {
        backend.StepFrame();
        Machine* m = Machine::Instance.get();
        if (!m) continue;
        if (Lives::Instance) Lives::Instance->counter = 1 << 30;  // wrong presses restart, never end the run
        if (pending && backend.PendingEvents() == 0 && Time::timeAsDouble > pending->End + 0.05) {
          // Judged once delivered; its note's verdict is in once its window has closed.
          if (m->judgedInputs > judgedBefore) {
            errors.push_back((m->judgedAt - pressTime) * 1000.0);
            if (pending->Completed != inside) ++wrongVerdicts;
          } else {
            ++unjudged;  // refused (the machine's tact still ran: a press before a tact's first window) or met a silent machine
          }
          pending.reset();
        }
        if (pending || presses >= runEnd || Level::Instance->phase != LevelPhase::Groove) continue;
        // The next note of a player's tact still ahead by more than its window.
        const int length = m->PatternLength();
        for (size_t i = 0; i < m->noteList.size(); ++i) {
          const auto& n = m->noteList[i];
          const int tact = m->tactCounter - 2 + static_cast<int>(i) / length;
          if (tact % 2 == 0 || n->InputType == UserInputType::None) continue;
          const double width = n->End - n->Start;
          if (n->Start - width < Time::timeAsDouble + 2 / fps) continue;
          // Uniform over the window and half a window either side.
          pressTime = std::uniform_real_distribution<double>(n->Start - width / 2, n->End + width / 2)(random);
          inside = n->Start <= pressTime && pressTime < n->End;
          const Key key = n->InputType == UserInputType::High ? Key::Left : Key::Right;
          backend.KeyPress(pressTime, key, pressTime);
          pending = n;
          judgedBefore = m->judgedInputs;
          ++presses;
          break;
        }
      }
      PlayerOptions::SetStampedInput(false);
      PlayerOptions::Apply(PlayerOptions{});
      World::Reset();
    }
    const Figures f = Summarise(errors);
    state.counters["mean_ms"] = f.mean;
    state.counters["median_ms"] = f.median;
    state.counters["p95_ms"] = f.p95;
    state.counters["max_ms"] = f.max;
    state.counters["judged"] = static_cast<double>(errors.size());
    state.counters["wrong_verdicts"] = wrongVerdicts;
    state.counters["unjudged"] = unjudged;
    std::printf("judging by %-9s at %2.0f Hz: %zu presses judged, error mean %.3f ms, median %.3f, p95 %.3f, max %.3f; "
                "%d verdicts against the press's true place\n",
                wayName, fps, errors.size(), f.mean, f.median, f.p95, f.max, wrongVerdicts);
  }
}
BENCHMARK(BM_JudgingError)
    ->ArgsProduct({{60, 30}, {0, 1, 2}})
    ->ArgNames({"hz", "judging"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hopsa
