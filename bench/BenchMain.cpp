// hopsa_bench: engine frame cost, demo frame cost (logic and drawing),
// start-up time and the mixer buffer check. Run the Release build:
//   build/release/hopsa_bench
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
