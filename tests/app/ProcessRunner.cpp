/*
 * Starts a program as a child process with a controlled environment, waits for it and hands back
 * its exit code and output. RunProcess sends stdout and stderr to two hidden files in the working
 * directory, reads them once the child has ended and then deletes them. Because those names are
 * fixed, two runs at the same time need different working directories.
 */
#include "app/ProcessRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace hopsa::test {

std::string HopsaBinary() { return std::string(HOPSA_BINARY_DIR) + "/hopsa"; }

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir) {
  std::string outFile = (workDir / ".stdout").string(), errFile = (workDir / ".stderr").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // File actions run in the order they are added: both files are opened before the directory
  // change, so a relative workDir still resolves from the caller's directory.
  posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&fa, workDir.c_str());

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    // Inherited values are dropped rather than left beside the new ones, since a lookup would
    // usually find the earlier duplicate.
    if (v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("SDL_AUDIODRIVER=", 0) == 0 ||
        v.rfind("XDG_CONFIG_HOME=", 0) == 0 || v.rfind("XDG_STATE_HOME=", 0) == 0)
      continue;
    env.emplace_back(v);
  }
  env.emplace_back("SDL_VIDEODRIVER=dummy");
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  // A windowed run keeps its preferences and analytics here, not in the user's folders.
  env.emplace_back("XDG_CONFIG_HOME=" + (workDir / "config").string());
  env.emplace_back("XDG_STATE_HOME=" + (workDir / "state").string());
  std::vector<char*> envp;
  // Pointers are taken only once env is complete, because a growing vector may move its strings.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStore{program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  ProcessResult r;
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    r.err = "posix_spawn failed";
    return r;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  r.out = ReadFile(outFile);
  r.err = ReadFile(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return r;
}

}  // namespace hopsa::test
