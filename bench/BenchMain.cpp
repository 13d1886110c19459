// hopsa_bench: engine, demo and level frame costs (logic and drawing), the
// machine's frames, start-up time, the mixer buffer and the beat on it, input
// stamps and judging, and the portal client (bench/README.md). Every group
// runs in one go; run the Release build:
//   xvfb-run -a build/release/hopsa_bench
// HOPSA_BENCH_SMOKE=1 runs each benchmark once and short (BenchRun.h).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/Resources.h"

int main(int argc, char** argv) {
  const char* env = std::getenv("HOPSA_ASSETS");
  hopsa::Resources::SetRoot(env && *env ? env : HOPSA_ASSETS_DIR);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
