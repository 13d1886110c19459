// The preference file survives a crash in the middle of a save: a child
// process saves generation after generation of a large preference set and is
// killed (SIGKILL) at a random moment, many times over; every time the file
// that is left must read back whole, as the last saved generation or the one
// that was being saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "PlatformTestSupport.h"
#include "engine/Log.h"
#include "platform/desktop/JsonFilePreferences.h"

namespace hopsa {
namespace {

constexpr int kKeys = 40;
constexpr size_t kValueBytes = 2000;  // about 80 KB of file, so a save takes a while

std::string Value(int generation, int key) {
  return std::string(kValueBytes, static_cast<char>('a' + (generation + key) % 26)) + std::to_string(generation);
}

void Fill(JsonFilePreferences& prefs, int generation) {
  prefs.SetInt("generation", generation);
  prefs.SetFloat("volume", static_cast<float>(generation % 100) / 100.0f);
  for (int k = 0; k < kKeys; ++k) prefs.SetString("k" + std::to_string(k), Value(generation, k));
}

// What the child shares with the parent: where it is in its loop.
struct Progress {
  std::atomic<int> saved{0};     // the last generation whose Save returned
  std::atomic<int> inSave{0};    // 1 while Save runs
  std::atomic<int> saves{0};     // saves completed by this child
};

// The child: continues from whatever the file holds and saves forever.
[[noreturn]] void Writer(const std::filesystem::path& file, Progress* p) {
  Log::SetConsole(false);
  JsonFilePreferences prefs(file);
  int generation = prefs.GetInt("generation", 0);
  for (;;) {
    Fill(prefs, ++generation);
    p->inSave = 1;
    if (!prefs.Save()) _exit(3);
    p->saved = generation;
    p->inSave = 0;
    ++p->saves;
  }
}

TEST(JsonFilePreferencesCrash, AKillInTheMiddleOfASaveAlwaysLeavesAReadableFile) {
  test::TempDir dir;
  const std::filesystem::path file = dir.path() / "hopsa" / "preferences.json";
  auto* progress = static_cast<Progress*>(
      ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(progress, MAP_FAILED);
  new (progress) Progress();

  // The kill comes at a random point within about three saves; a save's
  // length is measured here first, so the spread fits this machine.
  std::chrono::nanoseconds saveTime{};
  {
    LogCapture quiet;
    JsonFilePreferences prefs(dir.path() / "probe.json");
    const auto start = std::chrono::steady_clock::now();
    for (int g = 1; g <= 10; ++g) {
      Fill(prefs, g);
      ASSERT_TRUE(prefs.Save());
    }
    saveTime = (std::chrono::steady_clock::now() - start) / 10;
  }
  std::mt19937 random(20261224);
  std::uniform_int_distribution<long long> delay(0, 3 * saveTime.count());

  int kills = 0, killsInSave = 0, lastGeneration = 0;
  while (kills < 100 || (killsInSave < 20 && kills < 400)) {
    progress->saves = 0;
    progress->inSave = 0;
    progress->saved = lastGeneration;  // what the new child finds in the file
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) Writer(file, progress);
    // The first save of each child must be under way or done before the kill
    // counts: wait for it to have started one.
    while (progress->inSave == 0 && progress->saves == 0) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::nanoseconds(delay(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;
    ++kills;
    if (progress->inSave) ++killsInSave;

    if (!std::filesystem::exists(file)) {
      // Killed before its first rename; nothing was ever saved.
      ASSERT_EQ(lastGeneration, 0) << "the file vanished after kill " << kills;
      continue;
    }
    LogCapture log;
    JsonFilePreferences read(file);
    ASSERT_FALSE(read.refusedFile()) << "kill " << kills << " left an unreadable file:\n" << log.All();
    const int generation = read.GetInt("generation", -1);
    const int saved = progress->saved;
    // The last completed save, or the one that was renamed into place just
    // before the kill; never an older one.
    ASSERT_TRUE(generation == saved || generation == saved + 1)
        << "kill " << kills << ": file holds generation " << generation << ", last saved " << saved;
    ASSERT_GE(generation, lastGeneration);
    ASSERT_EQ(read.values().size(), static_cast<size_t>(kKeys + 2));
    for (int k = 0; k < kKeys; ++k)
      ASSERT_EQ(read.GetString("k" + std::to_string(k), ""), Value(generation, k)) << "kill " << kills << ", key " << k;
    EXPECT_FLOAT_EQ(read.GetFloat("volume", -1), static_cast<float>(generation % 100) / 100.0f);
    lastGeneration = generation;
  }
  RecordProperty("kills", kills);
  RecordProperty("kills_in_save", killsInSave);
  RecordProperty("generations", lastGeneration);
  // Kills that hit a save are what this test is about.
  EXPECT_GT(killsInSave, 0);
  EXPECT_GT(lastGeneration, 0);
  ::munmap(progress, sizeof(Progress));
}

}  // namespace
}  // namespace hopsa
