// hopsa_bench: engine frame cost, demo frame cost (logic and drawing),
// start-up time and the mixer buffer check. Run the Release build:
//   build-sdl-rel/hopsa_bench
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
