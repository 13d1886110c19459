#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "PlatformTestSupport.h"
#include "platform/desktop/ProcessGuard.h"

namespace hopsa {
namespace {

// Runs `body` in a forked child whose working folder is `dir` and whose core
// size limit is as large as allowed, and returns its wait status.
template <class Body>
int InChild(const std::filesystem::path& dir, Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    rlimit core{};
    ::getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = core.rlim_max;
    ::setrlimit(RLIMIT_CORE, &core);
    if (::chdir(dir.c_str()) != 0) ::_exit(90);
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

bool HasCoreFile(const std::filesystem::path& dir) {
  for (const auto& name : test::FileNames(dir))
    if (name.rfind("core", 0) == 0) return true;
  return false;
}

TEST(ProcessGuard, AProtectedProcessThatCrashesWritesNoCoreDump) {
  test::ScopedEnv allow("HOPSA_ALLOW_CORE_DUMPS", std::nullopt);
  test::TempDir dir;
  const int status = InChild(dir.path(), [] {
    if (ProtectProcessMemory() != ProcessGuard::Protected) ::_exit(91);
    if (::prctl(PR_GET_DUMPABLE) != 0) ::_exit(92);
    std::abort();
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_FALSE(WCOREDUMP(status));
  EXPECT_FALSE(HasCoreFile(dir.path()));
}

TEST(ProcessGuard, TheEnvironmentCanKeepTheProcessDumpable) {
  test::ScopedEnv allow("HOPSA_ALLOW_CORE_DUMPS", "1");
  test::TempDir dir;
  const int status = InChild(dir.path(), [] {
    if (ProtectProcessMemory() != ProcessGuard::AllowedByEnvironment) ::_exit(91);
    ::_exit(::prctl(PR_GET_DUMPABLE) == 1 ? 0 : 92);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(std::string(DescribeProcessGuard(ProcessGuard::AllowedByEnvironment)).find("HOPSA_ALLOW_CORE_DUMPS=1"),
            std::string::npos);
  EXPECT_EQ(std::string(DescribeProcessGuard(ProcessGuard::Protected)), "");
}

// The control: where this machine writes plain core files, an unprotected
// crash does leave one, so the first test's "no core" means something here.
TEST(ProcessGuard, AnUnprotectedCrashDumpsWhereTheMachineWritesCores) {
  test::TempDir dir;
  const int status = InChild(dir.path(), [] { std::abort(); });
  const bool dumped = WIFSIGNALED(status) && WCOREDUMP(status);
  for (const auto& name : test::FileNames(dir.path())) std::filesystem::remove(dir.path() / name);
  if (!dumped) GTEST_SKIP() << "this machine writes no core files for the test's processes";
  SUCCEED();
}

}  // namespace
}  // namespace hopsa
