// Process start to the first drawn frame: `hopsa --headless --frames 1` as a
// child process, from spawn to exit (so it includes tear-down: an upper bound).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>
#include "BenchRun.h"

// Runs the built program as a child once per iteration, with its output discarded and SDL's dummy
// drivers set, and stops the benchmark at the first run that fails.
extern char** environ;

namespace {

bool RunOnce(const std::vector<std::string>& args) {
  std::string program = std::string(HOPSA_BINARY_DIR) + "/hopsa";
  std::vector<std::string> store{program};
  store.insert(store.end(), args.begin(), args.end());
  // These pointers reach into the strings of store, so store must be complete here and outlive the
  // spawn.
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env;
  // Inherited SDL_ variables are dropped, so a caller's SDL_VIDEODRIVER=x11 cannot compete with
  // the dummy entry added below.
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("SDL_", 0) != 0) env.emplace_back(*e);
  env.emplace_back("SDL_VIDEODRIVER=dummy");
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status, so it counts as failed, like a nonzero exit.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstFrame(benchmark::State& state, std::vector<std::string> args) {
  for (auto _ : state)
    if (!RunOnce(args)) {
      // SkipWithError does not leave the loop itself, hence the break.
      state.SkipWithError("hopsa failed (is it built?)");
      break;
    }
}
// Real time, because this process's CPU time would leave out the child's work.
BENCHMARK_CAPTURE(BM_StartToFirstFrame, first_scene, std::vector<std::string>{"--headless", "--frames", "1"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(hopsa::bench::Count(20));
BENCHMARK_CAPTURE(BM_StartToFirstFrame, demo_scene,
                  std::vector<std::string>{"--headless", "--frames", "1", "--scene", "Demo"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(hopsa::bench::Count(20));

}  // namespace
