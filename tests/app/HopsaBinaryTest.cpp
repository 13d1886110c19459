// Runs the built `hopsa` executable as a player or a script would.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "app/ProcessRunner.h"
#include "app/common/GameStart.h"
#include "app/common/GameSetup.h"
#include "platform/sdl/SdlHandles.h"

namespace hopsa::test {
namespace {

// Variance of the pixels' brightness: 0 for a picture of one colour.
double BrightnessVariance(SDL_Surface* s) {
  SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
  double sum = 0, sumSq = 0;
  long n = 0;
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = row + x * 4;
      double v = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      sum += v;
      sumSq += v * v;
      ++n;
    }
  }
  double mean = sum / n;
  return sumSq / n - mean * mean;
}

// The build list the executable has: this test binary compiles the same game
// module registrations.
std::vector<SceneEntry> BuildList() { return ComposeBuildList(GameSetups::All()); }

int IndexOf(const std::string& scene) {
  auto list = BuildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == scene) return static_cast<int>(i);
  return -1;
}

std::vector<nlohmann::json> Events(const std::vector<std::string>& lines, const std::string& event) {
  std::vector<nlohmann::json> out;
  for (auto& line : lines) {
    auto j = nlohmann::json::parse(line);
    if (j["event"] == event) out.push_back(j);
  }
  return out;
}

TEST(HopsaBinary, HeadlessRunWritesPictureAndTrace) {
  TempDir dir;
  auto r = RunProcess(HopsaBinary(), {"--headless", "--frames", "120", "--screenshot", "out.png", "--trace", "t.jsonl"},
                      dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;

  SdlSurfacePtr shot(IMG_Load((dir / "out.png").c_str()));
  ASSERT_TRUE(shot) << IMG_GetError();
  EXPECT_EQ(shot->w, 1280);
  EXPECT_EQ(shot->h, 720);
  EXPECT_GT(BrightnessVariance(shot.get()), 50.0) << "the screenshot is (nearly) one colour";

  auto lines = ReadLines(dir / "t.jsonl");
  ASSERT_FALSE(lines.empty());
  // The first scene of the build list loads first; the line is compared field for field.
  EXPECT_EQ(lines[0], R"({"t":0,"event":"scene","name":")" + BuildList().at(0).name + R"(","index":0})");
  const std::regex sound(
      R"(\{"t":[0-9.e-]+,"event":"sound","source":"[^"]*","clip":"[^"]*","volume":[0-9.e-]+,"oneShot":(true|false)\})");
  int sounds = 0;
  for (auto& line : lines) {
    auto j = nlohmann::json::parse(line);  // every line is one JSON object with "t" and "event"
    ASSERT_TRUE(j.is_object());
    ASSERT_TRUE(j.contains("t") && j["t"].is_number()) << line;
    ASSERT_TRUE(j.contains("event") && j["event"].is_string()) << line;
    if (j["event"] == "sound") {
      ++sounds;
      EXPECT_TRUE(std::regex_match(line, sound)) << line;
    }
  }
  EXPECT_GE(sounds, 1);
}

TEST(HopsaBinary, DemoSceneClicksOnItsOwn) {
  TempDir dir;
  auto r = RunProcess(HopsaBinary(), {"--headless", "--frames", "60", "--scene", "Demo", "--trace=t.jsonl"}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = ReadLines(dir / "t.jsonl");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], R"({"t":0,"event":"scene","name":"Demo","index":)" + std::to_string(IndexOf("Demo")) + "}");
  auto sounds = Events(lines, "sound");
  ASSERT_EQ(sounds.size(), 1u);
  // The first frame at or after 0.5 s at 60 frames per second.
  EXPECT_EQ(lines[1], R"({"t":0.51666665,"event":"sound","source":"fx","clip":"Click","volume":1,"oneShot":true})");
}

TEST(HopsaBinary, StartsInTheSceneAskedFor) {
  TempDir dir;
  auto r = RunProcess(HopsaBinary(), {"--headless", "--frames", "2", "--scene", "Demo2", "--trace", "t.jsonl"}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto scenes = Events(ReadLines(dir / "t.jsonl"), "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "Demo2");
  EXPECT_EQ(scenes[0]["index"], IndexOf("Demo2"));
}

TEST(HopsaBinary, BadCommandLinesExitWithUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"stray"},
      {"--frames"},
      {"--frames", "abc"},
      {"--frames", "0"},
      {"--frames", "12x"},
      {"--fps", "-5"},
      {"--fps", "nan"},
      {"--seed", "-1"},
      {"--headless=yes"},
      {"--screenshot", "--headless"},
      {"--headless", "--scene", "Nowhere"},
  };
  TempDir dir;
  for (auto& args : cases) {
    std::string shown;
    for (auto& a : args) shown += a + " ";
    auto r = RunProcess(HopsaBinary(), args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << shown;
    EXPECT_NE(r.err.find("usage: hopsa"), std::string::npos) << shown << "\n" << r.err;
    EXPECT_NE(r.err.find("--frames N"), std::string::npos) << shown;
  }
}

TEST(HopsaBinary, ScriptedPlayWithoutHeadlessIsRefusedBeforeAWindowOpens) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--autoplay"}, "--autoplay needs --headless"},
      {{"--inputs", "in.json"}, "--inputs needs --headless"},
      {{"--persist"}, "--persist needs --headless"},
  };
  TempDir dir;
  for (auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    auto r = RunProcess(HopsaBinary(), args, dir.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: hopsa"), std::string::npos) << r.err;
    // A windowed run logs its window and sound set-up once they are open.
    EXPECT_EQ(r.err.find("Window:"), std::string::npos) << r.err;
    // scripts/play refuses them before it sets up or builds anything (with a
    // display, so it would otherwise go on to build and open a window).
    std::vector<std::string> play = {"DISPLAY=:99", std::string(HOPSA_SOURCE_DIR) + "/scripts/play"};
    play.insert(play.end(), args.begin(), args.end());
    auto p = RunProcess("/usr/bin/env", play, dir.path());
    EXPECT_EQ(p.exitCode, 2) << p.err;
    EXPECT_NE(p.err.find(message), std::string::npos) << p.err;
    EXPECT_EQ(p.out, "");  // no set-up, build or portal output
  }
}

TEST(HopsaBinary, HelpListsTheFlags) {
  TempDir dir;
  auto r = RunProcess(HopsaBinary(), {"--help"}, dir.path());
  EXPECT_EQ(r.exitCode, 0);
  for (const char* flag : {"--headless", "--frames N", "--fps F", "--screenshot FILE.png", "--trace FILE.jsonl",
                           "--scene NAME", "--seed N"})
    EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
  // The flags a window refuses say so in their own help line.
  for (const char* flag : {"--autoplay ", "--inputs FILE.json ", "--persist "}) {
    const size_t at = r.out.find("\n  " + std::string(flag));
    ASSERT_NE(at, std::string::npos) << flag;
    const std::string line = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find("headless only"), std::string::npos) << line;
  }
}

TEST(HopsaBinary, UnwritableOutputIsAFailure) {
  TempDir dir;
  auto shot = RunProcess(HopsaBinary(), {"--headless", "--frames", "1", "--screenshot", "missing/dir/out.png"}, dir.path());
  EXPECT_EQ(shot.exitCode, 1);
  EXPECT_NE(shot.err.find("missing/dir/out.png"), std::string::npos) << shot.err;
  auto trace = RunProcess(HopsaBinary(), {"--headless", "--frames", "1", "--trace", "missing/dir/t.jsonl"}, dir.path());
  EXPECT_EQ(trace.exitCode, 1);
  EXPECT_NE(trace.err.find("missing/dir/t.jsonl"), std::string::npos) << trace.err;
}

TEST(HopsaBinary, WindowedRunOnTheDummyDriverSavesItsLastFrame) {
  TempDir dir;
  auto r = RunProcess(HopsaBinary(), {"--frames", "3", "--fps", "1000", "--scene", "Demo", "--screenshot", "w.png"}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  SdlSurfacePtr shot(IMG_Load((dir / "w.png").c_str()));
  ASSERT_TRUE(shot) << IMG_GetError();
  EXPECT_EQ(shot->w, 1280);
  EXPECT_GT(BrightnessVariance(shot.get()), 50.0);
}

}  // namespace
}  // namespace hopsa::test

namespace hopsa::test {
namespace {
// The asset folder is found at run time: --assets names it, or it lies beside
// the executable (a copied build); a folder that is missing or holds no game
// is an error naming it, before anything opens.
TEST(HopsaBinary, FindsItsAssetsAtRunTime) {
  TempDir dir;
  std::filesystem::create_directories(dir / "empty");
  for (const std::string& bad : {(dir / "nowhere").string(), (dir / "empty").string()}) {
    auto r = RunProcess(HopsaBinary(), {"--headless", "--frames", "2", "--assets", bad}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << bad;
    EXPECT_NE(r.err.find("the asset folder " + bad), std::string::npos) << r.err;
  }
  std::filesystem::create_directories(dir / "copy");
  std::filesystem::copy_file(HopsaBinary(), dir / "copy" / "hopsa");
  std::filesystem::create_directory_symlink(std::string(HOPSA_SOURCE_DIR) + "/assets", dir / "copy" / "assets");
  auto r = RunProcess((dir / "copy" / "hopsa").string(),
                      {"--headless", "--frames", "2", "--scene", "Level", "--trace", "t.jsonl"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("Resource not found"), std::string::npos) << r.err;
}
}  // namespace
}  // namespace hopsa::test

namespace hopsa::test {
namespace {
// Without a display SDL would fall back to a driver that shows nothing and
// the window would run unseen for ever: that is an error saying so, with the
// way to play headless; scripts/play says the same before it builds anything.
TEST(HopsaBinary, WithoutADisplayAWindowIsAnErrorThatSaysHowToPlayHeadless) {
  TempDir dir;
  const std::vector<std::string> noDisplay = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"};
  std::vector<std::string> args = noDisplay;
  for (const char* a : {"timeout", "60"}) args.push_back(a);
  args.push_back(HopsaBinary());
  for (const char* a : {"--scene", "Demo"}) args.push_back(a);  // no frame limit: it would run for ever
  auto game = RunProcess("/usr/bin/env", args, dir.path());
  EXPECT_EQ(game.exitCode, 1) << game.err;
  EXPECT_NE(game.err.find("no display"), std::string::npos) << game.err;
  EXPECT_NE(game.err.find("--headless"), std::string::npos) << game.err;
  EXPECT_EQ(game.err.find("Window:"), std::string::npos) << game.err;

  args = noDisplay;
  args.push_back(std::string(HOPSA_SOURCE_DIR) + "/scripts/play");
  auto play = RunProcess("/usr/bin/env", args, dir.path());
  EXPECT_EQ(play.exitCode, 1) << play.err;
  EXPECT_NE(play.err.find("no display"), std::string::npos) << play.err;
  EXPECT_NE(play.err.find("--headless"), std::string::npos) << play.err;
}
}  // namespace
}  // namespace hopsa::test

namespace hopsa::test {
namespace {
// --window sizes the headless picture as it sizes the window; a bad size is a
// usage error.
TEST(HopsaBinary, WindowSizesThePicture) {
  TempDir dir;
  auto r = RunProcess(HopsaBinary(), {"--headless", "--frames", "3", "--scene", "Level", "--window", "720x1560",
                                      "--screenshot", "tall.png", "--portal-host", "127.0.0.1:9"},
                      dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  SdlSurfacePtr shot(IMG_Load((dir / "tall.png").c_str()));
  ASSERT_TRUE(shot) << IMG_GetError();
  EXPECT_EQ(shot->w, 720);
  EXPECT_EQ(shot->h, 1560);
  for (const char* bad : {"720", "10x10", "720x1560x2", "axb"}) {
    auto refused = RunProcess(HopsaBinary(), {"--headless", "--window", bad}, dir.path());
    EXPECT_EQ(refused.exitCode, 2) << bad;
    EXPECT_NE(refused.err.find("--window needs WxH"), std::string::npos) << refused.err;
  }
}
}  // namespace
}  // namespace hopsa::test

namespace hopsa::test {
namespace {

// How many pixels of two pictures differ (all of them when the sizes differ).
long DifferingPixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return static_cast<long>(a->w) * a->h;
  SdlSurfacePtr pa(SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0));
  SdlSurfacePtr pb(SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0));
  long differ = 0;
  for (int y = 0; y < pa->h; ++y) {
    auto* ra = static_cast<const Uint32*>(pa->pixels) + y * pa->pitch / 4;
    auto* rb = static_cast<const Uint32*>(pb->pixels) + y * pb->pitch / 4;
    for (int x = 0; x < pa->w; ++x) differ += ra[x] != rb[x];
  }
  return differ;
}

// A window resized or a phone turned 5 s into a level (and on a menu) shows
// what a run started at the new size shows at the same moment: the hero,
// the ground, the notes and the hit bar, laid out anew, nothing restarted.
TEST(HopsaBinary, AResizeMidLevelDrawsWhatAFreshStartAtThatSizeDraws) {
  TempDir dir;
  struct Case {
    std::vector<std::string> scene;
    const char* from;
    const char* to;
  } cases[] = {
      {{"--scene", "Level", "--level", "Tumbo:Medium"}, "1280x720", "1000x790"},
      {{"--scene", "Level", "--level", "Tumbo:Medium"}, "1280x720", "500x780"},
      {{"--scene", "Level", "--level", "Tumbo:Medium"}, "844x390", "390x844"},
      {{"--scene", "Level", "--level", "Tumbo:Medium"}, "390x844", "844x390"},
      {{"--scene", "Level Select"}, "844x390", "390x844"},
  };
  for (const auto& c : cases) {
    const std::string to = c.to;
    SCOPED_TRACE(c.scene[1] + " " + c.from + " -> " + to);
    const std::string w = to.substr(0, to.find('x')), h = to.substr(to.find('x') + 1);
    std::ofstream(dir / "turn.json") << "[{\"time\":5.0,\"window\":[" << w << "," << h << "]}]";
    auto run = [&](const char* window, bool turned, const char* shot) {
      std::vector<std::string> args{"--headless", "--frames", "420", "--window", window, "--screenshot", shot,
                                    "--portal-host", "127.0.0.1:9"};
      args.insert(args.end(), c.scene.begin(), c.scene.end());
      if (turned) args.insert(args.end(), {"--inputs", "turn.json"});
      return RunProcess(HopsaBinary(), args, dir.path());
    };
    auto turned = run(c.from, true, "turned.png");
    ASSERT_EQ(turned.exitCode, 0) << turned.err;
    auto fresh = run(c.to, false, "fresh.png");
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    SdlSurfacePtr a(IMG_Load((dir / "turned.png").c_str())), b(IMG_Load((dir / "fresh.png").c_str()));
    ASSERT_TRUE(a && b) << IMG_GetError();
    EXPECT_EQ(a->w, b->w);
    EXPECT_EQ(DifferingPixels(a.get(), b.get()), 0);
  }
}

}  // namespace
}  // namespace hopsa::test

namespace hopsa::test {
namespace {

// Home on a wide, a tall and a 4:3 screen: the picture whole at its own
// proportions in the middle, and beyond it its own edges continued, so a
// pixel just outside the picture has the colour of the picture's edge beside
// it (no stretch, no seam, no empty band).
TEST(HopsaBinary, HomesPictureIsWholeUnstretchedAndItsEdgesGoOn) {
  TempDir dir;
  for (const char* window : {"844x390", "390x844", "1024x768", "2000x700"}) {
    SCOPED_TRACE(window);
    auto r = RunProcess(HopsaBinary(), {"--headless", "--frames", "3", "--scene", "Home", "--window", window,
                                        "--screenshot", "home.png", "--portal-host", "127.0.0.1:9"},
                        dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SdlSurfacePtr shot(IMG_Load((dir / "home.png").c_str()));
    ASSERT_TRUE(shot) << IMG_GetError();
    SdlSurfacePtr px(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
    auto at = [&](int x, int y) {
      const Uint8* p = static_cast<const Uint8*>(px->pixels) + y * px->pitch + x * 4;
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto apart = [](std::array<int, 3> a, std::array<int, 3> b) {
      return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    };
    const float s = std::min(px->w / 1280.0f, px->h / 720.0f);
    const float left = (px->w - 1280 * s) / 2, top = (px->h - 720 * s) / 2;
    // Left and right of the picture, all the way down (the sky's gradient, the
    // hills, the meadow); on the right not where the settings menu's bar (top)
    // and the developers' button (bottom) stand over the band.
    const int barBottom = static_cast<int>(130 * s), buttonTop = static_cast<int>(px->h - 90 * s);
    if (left >= 4)
      for (int y = 0; y < px->h; y += 3)
        for (int side : {0, 1}) {
          if (side && (y < barBottom || y > buttonTop)) continue;
          const int outside = side ? static_cast<int>(px->w - left + 2) : static_cast<int>(left - 3);
          const int inside = side ? static_cast<int>(px->w - left - 3) : static_cast<int>(left + 2);
          EXPECT_LE(apart(at(outside, y), at(inside, y)), 24) << (side ? "right" : "left") << " at y " << y;
        }
    // Above and below it, all the way across.
    if (top >= 4)
      for (int x = 0; x < px->w; x += 3) {
        EXPECT_LE(apart(at(x, static_cast<int>(top - 3)), at(x, static_cast<int>(top + 2))), 24) << "above at x " << x;
        EXPECT_LE(apart(at(x, static_cast<int>(px->h - top + 2)), at(x, static_cast<int>(px->h - top - 3))), 24)
            << "below at x " << x;
      }
  }
}

}  // namespace
}  // namespace hopsa::test
