// hopsa-sim: runs the level scene headless on a manual clock, as fast as the
// CPU allows, with scripted or automatic input, and writes the JSON-lines trace.
//
// main's steps, in order: Parse (the table of options), the asset folder,
// ChooseLevel, ReadInputs, the run (AttachPicture, the seed, the player
// options), TraceOutput, StartLevel, RunFrames, then the picture and the
// one-line summary.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/AssetFolder.h"
#include "app/common/CommandLine.h"
#include "app/headless/HeadlessRun.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "game/level/LevelLibrarySO.h"
#include "game/level/sim/AutoPlayer.h"
#include "game/level/sim/LevelFile.h"
#include "game/options/PlayerOptions.h"
#include "game/shell/AppState.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "scenes/LevelScene.h"

using namespace hopsa;

namespace {

// An absent value means that the option was not given; most defaults are filled in where main uses
// the value, such as 60 frames per second or a limit of 600 seconds.
struct Options {
  std::optional<std::string> level, levelFile, inputs, trace, screenshot, assets, window, options;
  std::optional<uint64_t> seed;
  std::optional<double> fps, until, startTime, autoplayScatter;
  std::optional<int> autoplayMiss;
  bool autoplay = false, verbose = false;
  std::pair<int, int> windowSize{HeadlessRun::kWidth, HeadlessRun::kHeight};
};

// Since this never returns, callers can use an optional right after the check that calls it.
// Status 2 stands for bad options or input, while main returns 1 for a missing asset folder or an
// unwritten picture.
[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "hopsa-sim: " << message << "\n";
  std::exit(2);
}

// "1024x768": each side from 64 to 8192 pixels.
std::optional<std::pair<int, int>> WindowSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 64 || h < 64 || w > 8192 ||
      h > 8192)
    return std::nullopt;
  return std::pair{w, h};
}

// The options, from one table of flags; a bad command line ends the run
// with its usage line (status 2), --help with the help text.
Options Parse(int argc, char** argv) {
  Options o;
  CommandLine cl("hopsa-sim");
  cl.Text("level", "HERO:DIFFICULTY", "the level of the table to play, e.g. Tumbo:Easy", o.level)
      .Text("level-file", "FILE.json", "a level record with optional machine values", o.levelFile)
      .Integer<uint64_t>("seed", "N", "seed of the shared random generator", o.seed)
      .Number("fps", "F", "frames per second of the manual clock (default 60)", o.fps, 0.001, 10000)
      .Number("until", "SECONDS", "stop when the clock reads this (default 600)", o.until, -1e9, 1e9)
      .Number("start-time", "T", "clock reading at the level's start step (default 0)", o.startTime, 0, 1e9)
      .Text("inputs", "FILE.json", "scripted keys: [{\"time\":4.7,\"type\":\"High\"}]", o.inputs)
      .Flag("autoplay", "a perfect player presses every note at its play time", o.autoplay)
      .Integer<int>("autoplay-miss", "N", "the automatic player misses every Nth note it must play", o.autoplayMiss, 1)
      .Number("autoplay-scatter", "SIGMA_MS",
              "the automatic player presses off time by a normal error of this standard deviation "
              "(milliseconds; its own random stream, seeded from --seed)",
              o.autoplayScatter, 0, 10000)
      .Text("trace", "FILE.jsonl", "write the trace (one JSON object per line)", o.trace)
      .Text("screenshot", "FILE.png", "draw the frames (1280x720, or --window) and save the last one as PNG", o.screenshot)
      .Text("window", "WxH", "the size of the drawn picture, e.g. 1024x768 or 720x1560 (with --screenshot)", o.window)
      .Text("options", "NAME=VALUE,...",
            "player options in the preference store before the level, e.g. largerNotes=1,highContrast=1",
            o.options)
      .Flag("verbose", "also print the game's log on stderr", o.verbose)
      .Text("assets", "DIR", "the asset folder (default: HOPSA_ASSETS, else assets beside the executable)", o.assets);
  if (!cl.Parse(argc, argv)) Fail(cl.error() + "\n" + cl.UsageLine());
  if (cl.helpRequested()) {
    std::cout << cl.Help();
    std::exit(0);
  }
  if (o.level.has_value() == o.levelFile.has_value()) Fail("give either --level or --level-file\n" + cl.UsageLine());
  if (o.autoplayMiss || o.autoplayScatter) o.autoplay = true;
  if (o.window) {
    std::optional<std::pair<int, int>> size = WindowSize(*o.window);
    if (!size)
      Fail("--window needs WxH with each side from 64 to 8192 pixels, e.g. 1024x768 (got \"" + *o.window + "\")\n" +
           cl.UsageLine());
    o.windowSize = *size;
  }
  return o;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

LevelSO LevelByName(const std::string& text) {
  std::string error;
  auto record = LevelLibrarySO::ByName(text, error);
  if (!record) Fail(error);
  return *record;
}

// "largerNotes=1,visualOffsetMs=40": each value into the preference store as
// PlayerOptions reads it; a value out of range is logged and defaulted there.
void SetPlayerOptions(const std::string& list) {
  IPreferences& prefs = Services::Preferences();
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) {
    // Each item is split at its first equals sign, and the first bad item ends the program. The
    // reload at the end makes PlayerOptions take up the stored values.
    const auto eq = item.find('=');
    if (eq == std::string::npos || !PlayerOptions::StoreText(prefs, item.substr(0, eq), item.substr(eq + 1)))
      Fail("--options: \"" + item + "\" is not NAME=VALUE with a value of the option's kind; the options are " +
           PlayerOptions::Names());
  }
  PlayerOptions::Reload();
}

// The level to play: by name from the level table, or a level file with
// its own machine values.
struct LevelToPlay {
  LevelSO level;
  MachineValues machine;
};

LevelToPlay ChooseLevel(const Options& o) {
  LevelToPlay chosen;
  if (o.levelFile) {
    std::string error;
    auto file = LevelFile::Load(*o.levelFile, error);
    if (!file) Fail(error);
    chosen.level = file->level;
    chosen.machine = file->machine;
  } else {
    chosen.level = LevelByName(*o.level);
  }
  return chosen;
}

std::vector<SimInput> ReadInputs(const Options& o) {
  if (!o.inputs) return {};
  std::string error;
  auto script = ParseSimInputs(ReadFile(*o.inputs), *o.inputs, error);
  if (!script) Fail(error);
  return *script;
}

// With --screenshot the frames are drawn into a picture of the window's
// size (drawing costs time: only then); the backend owns it.
OffscreenRenderer* AttachPicture(HeadlessBackend& backend, const Options& o) {
  if (!o.screenshot) return nullptr;
  auto offscreen = std::make_unique<OffscreenRenderer>(o.windowSize.first, o.windowSize.second);
  OffscreenRenderer* picture = offscreen.get();
  backend.SetRenderer(std::move(offscreen));
  Canvas::SetScreenSize({static_cast<float>(o.windowSize.first), static_cast<float>(o.windowSize.second)});
  return picture;
}

// The trace: every line to the file (when asked), and the level's outcome
// noted for the summary. The sink lives as long as this object.
class TraceOutput {
 public:
  explicit TraceOutput(const std::optional<std::string>& path) {
    if (path) {
      file_ = std::fopen(path->c_str(), "w");
      if (!file_) Fail(*path + ": cannot be written");
    }
    Trace::SetSink([this](const std::string& line) { Take(line); });
  }
  ~TraceOutput() { Close(); }
  void Close() {
    Trace::SetSink(nullptr);
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }
  const std::string& outcome() const { return outcome_; }

 private:
  void Take(const std::string& line) {
    if (file_) {
      std::fputs(line.c_str(), file_);
      std::fputc('\n', file_);
    }
    if (line.find("\"event\":\"completed\"") != std::string::npos) outcome_ = "completed";
    if (line.find("\"event\":\"gameover\"") != std::string::npos && outcome_ != "completed") outcome_ = "game over";
  }
  std::FILE* file_ = nullptr;
  std::string outcome_ = "stopped at --until";
};

// The level scene alone (the other scenes empty): the scripted keys, the
// level record, the clock at its start reading, then the scene and the
// automatic player. `left` turns true when another scene is loaded.
void StartLevel(HeadlessBackend& backend, const LevelToPlay& chosen, const std::vector<SimInput>& inputs,
                const Options& o, bool& left) {
  SceneManager::SetBuildList({{"Intro", [] {}},
                              {"Home", [] {}},
                              {"Level Select", [] {}},
                              {"Level", [machine = chosen.machine] { LevelScene::Build(machine); }}});
  SceneManager::AddSceneLoaded([&left](const std::string& name, int) { left = left || name != "Level"; });

  for (const auto& in : inputs) backend.KeyPress(in.time, in.type == UserInputType::High ? Key::Left : Key::Right);
  AppState::levelSO = chosen.level;
  World::Get().SetClock(o.startTime.value_or(0));
  SceneManager::LoadSceneNow("Level");
  if (o.autoplay) {
    GameObject& player = GameObject::Create("AutoPlayer");
    player.AddComponent<AutoPlayer>([&](AutoPlayer& a) {
      a.script = &backend;
      a.missEvery = o.autoplayMiss.value_or(0);
      if (o.autoplayScatter) a.SetScatter(*o.autoplayScatter / 1000.0, o.seed.value_or(0));
    });
  }
}

// Frames until the level is left or the clock reaches `until`; at least one.
int RunFrames(HeadlessBackend& backend, const bool& left, double until) {
  int frames = 0;
  while (!left && (Time::frameCount == 0 || Time::timeAsDouble < until)) {
    backend.StepFrame();
    ++frames;
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  std::string assetError;
  auto assets = LocateAssetFolder(o.assets, ExecutableDir(argv[0]), assetError);
  if (!assets) {
    std::cerr << "hopsa-sim: " << assetError << "\n";
    return 1;
  }
  Resources::SetRoot(*assets);
  const LevelToPlay chosen = ChooseLevel(o);
  const std::vector<SimInput> inputs = ReadInputs(o);

  World::Reset();
  Services::ResetToDefaults();
  Log::SetConsole(o.verbose);
  HeadlessRun run(/*drawn=*/false, o.fps.value_or(60));
  HeadlessBackend& backend = run.backend();
  OffscreenRenderer* picture = AttachPicture(backend, o);
  if (o.seed) Random::InitState(*o.seed);
  if (o.options) SetPlayerOptions(*o.options);

  TraceOutput trace(o.trace);
  bool left = false;
  StartLevel(backend, chosen, inputs, o, left);
  const int frames = RunFrames(backend, left, o.until.value_or(600));
  trace.Close();

  int status = 0;
  if (o.screenshot && !(picture && picture->SavePng(*o.screenshot))) {
    std::cerr << "hopsa-sim: " << *o.screenshot << ": cannot be written\n";
    status = 1;
  }
  std::cout << "hopsa-sim: " << EnumName(chosen.level.heroName) << ":" << EnumName(chosen.level.difficulty) << " "
            << trace.outcome() << " at t=" << Trace::FormatDouble(Time::timeAsDouble) << " after " << frames
            << " frames\n";
  World::Reset();  // sources stop their voices while the device still exists
  return status;
}
