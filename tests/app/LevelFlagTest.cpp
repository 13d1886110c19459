// The built `hopsa` executable with --level: the level scene plays the chosen
// record, and its picture shows it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace hopsa::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the built executable through a shell in a scratch folder of its own and judges it by what
// it leaves there: exit code, error text, trace and screenshot. The fixture makes the folder and
// finds the binary, Hopsa() runs one command line and gathers its results, and SkyBrightness()
// reads a picture that such a run has saved. A second run in the same test writes over the first
// one's error text and trace file, so pictures need names of their own.
struct HopsaRun {
  int exitCode = -1;
  std::string err;
  std::vector<json> trace;
};

class LevelFlag : public ::testing::Test {
 public:
  void SetUp() override {
    // The process id and the test's name keep test runs side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("hopsa-level-flag-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    binary_ = fs::path(HOPSA_BINARY_DIR) / "hopsa";
    ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is missing: build the hopsa target first";
  }
  void TearDown() override { fs::remove_all(dir_); }

  HopsaRun Hopsa(const std::vector<std::string>& args) {
    // Single quotes hand paths and arguments to the shell as they are, so none of them may contain
    // a single quote.
    std::string cmd = "cd '" + dir_.string() + "' && '" + binary_.string() + "'";
    for (const auto& a : args) cmd += " '" + a + "'";
    cmd += " >out 2>err";
    const int status = std::system(cmd.c_str());
    HopsaRun r;
    // std::system returns a wait status that must be unpacked first; if the shell did not exit
    // normally, the code stays -1, which no test expects.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(dir_ / "err").rdbuf();
    r.err = err.str();
    std::ifstream in(dir_ / "t.jsonl");
    // Without a trace file the loop never runs and the trace stays empty; a line that is not JSON
    // throws and fails the test.
    for (std::string line; std::getline(in, line);) r.trace.push_back(json::parse(line));
    return r;
  }
  // Mean brightness (0 to 255) of the picture's top half, where the sky is.
  double SkyBrightness(const std::string& file) {
    SdlSurfacePtr shot(IMG_Load((dir_ / file).c_str()));
    // No real mean is below 0, so -1 tells the caller that the picture did not load.
    if (!shot) return -1;
    SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
    double sum = 0;
    long n = 0;
    for (int y = 0; y < rgba->h / 2; ++y) {
      const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x, ++n) sum += 0.299 * row[4 * x] + 0.587 * row[4 * x + 1] + 0.114 * row[4 * x + 2];
    }
    return sum / static_cast<double>(n);
  }

 private:
  fs::path dir_, binary_;
};

TEST_F(LevelFlag, TheLevelScenePlaysTheChosenRecord) {
  // Filled in the order of levels: sky[0] is Nightmare, sky[1] is Hard.
  double sky[2] = {};
  const char* levels[] = {"Vesna:Nightmare", "Vesna:Hard"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(levels[i]);
    const std::string shot = std::to_string(i) + ".png";
    // 5.5 s: past the overlay's fade and into the first player tact; drawn
    // frames are costly in a debug build, so at 30 frames per second.
    HopsaRun r = Hopsa({"--headless", "--scene", "Level", "--level", levels[i], "--fps", "30", "--frames", "165",
                        "--autoplay", "--screenshot", shot, "--trace", "t.jsonl"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("Testing LevelSO"), std::string::npos) << r.err;
    int vesna = 0;
    for (const json& e : r.trace)
      if (e["event"] == "play" && e["op"] == "PlayInputSound") {
        // rfind from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(e["clip"].get<std::string>().rfind("Sounds/Characters/Vesna/", 0), 0u) << e.dump();
        ++vesna;
      }
    // Without a single such event the loop above would have checked nothing.
    EXPECT_GT(vesna, 0);
    sky[i] = SkyBrightness(shot);
    ASSERT_GE(sky[i], 0) << IMG_GetError();
  }
  // The Nightmare overlay darkens the picture.
  EXPECT_LT(sky[0], sky[1] * 0.5) << sky[0] << " vs " << sky[1];
}

TEST_F(LevelFlag, AnUnknownLevelIsACommandLineError) {
  const std::pair<const char*, const char*> cases[] = {
      {"Vesna", "--level needs HERO:DIFFICULTY"},
      {"Bob:Easy", "unknown hero \"Bob\""},
      {"Vesna:Nope", "unknown difficulty \"Nope\""},
  };
  for (auto [level, message] : cases) {
    HopsaRun r = Hopsa({"--headless", "--scene", "Level", "--level", level, "--frames", "10"});
    EXPECT_EQ(r.exitCode, 2) << level;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: hopsa"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace hopsa::test
