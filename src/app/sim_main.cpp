// hopsa-sim: runs the level scene headless on a manual clock, as fast as the
// CPU allows, with scripted or automatic input, and writes the JSON-lines trace.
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
  // The two sides are equal when both options are given or neither is, so exactly one source of
  // the level gets through.
  if (o.level.has_value() == o.levelFile.has_value()) Fail("give either --level or --level-file\n" + cl.UsageLine());
  // Asking for misses or scatter switches the automatic player on, so --autoplay need not be given
  // as well.
  if (o.autoplayMiss || o.autoplayScatter) o.autoplay = true;
  if (o.window) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth field catches trailing text: "1024x768" fills three fields and passes,
    // "1024x768p" fills four and "1024x" only two, so both are refused.
    if (std::sscanf(o.window->c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 64 || h < 64 ||
        w > 8192 || h > 8192)
      Fail("--window needs WxH with each side from 64 to 8192 pixels, e.g. 1024x768 (got \"" + *o.window + "\")\n" +
           cl.UsageLine());
    o.windowSize = {w, h};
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

}  // namespace

int main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  std::string assetError;
  auto assets = LocateAssetFolder(o.assets, ExecutableDir(argv[0]), assetError);
  if (!assets) {
    std::cerr << "hopsa-sim: " << assetError << "\n";
    return 1;
  }
  // The root is set before the level is looked up by name, because the lookup may need the asset
  // folder.
  Resources::SetRoot(*assets);

  LevelSO level;
  // With --level these machine values keep their defaults; only a level file can bring its own.
  MachineValues machine;
  if (o.levelFile) {
    std::string error;
    auto file = LevelFile::Load(*o.levelFile, error);
    if (!file) Fail(error);
    level = file->level;
    machine = file->machine;
  } else {
    level = LevelByName(*o.level);
  }
  // The script is read and checked before the world is set up, so a bad file ends the run early.
  std::vector<SimInput> inputs;
  if (o.inputs) {
    std::string error;
    auto script = ParseSimInputs(ReadFile(*o.inputs), *o.inputs, error);
    if (!script) Fail(error);
    inputs = *script;
  }

  World::Reset();
  // The reset comes before the options are stored, since SetPlayerOptions writes into the
  // preferences that Services holds at that time.
  Services::ResetToDefaults();
  Log::SetConsole(o.verbose);
  // Drawing costs time: only when a picture is asked for.
  HeadlessRun run(/*drawn=*/false, o.fps.value_or(60));
  HeadlessBackend& backend = run.backend();
  OffscreenRenderer* picture = nullptr;  // owned by the backend
  if (o.screenshot) {
    auto offscreen = std::make_unique<OffscreenRenderer>(o.windowSize.first, o.windowSize.second);
    // The plain pointer is taken before ownership moves to the backend, because the picture is
    // saved through it after the last frame.
    picture = offscreen.get();
    backend.SetRenderer(std::move(offscreen));
    // The canvas gets the size of the picture before the level scene is built, so that layout and
    // drawing agree.
    Canvas::SetScreenSize({static_cast<float>(o.windowSize.first), static_cast<float>(o.windowSize.second)});
  }
  // Seeding comes before the scene is built, so random numbers drawn while building it also follow
  // from the seed.
  if (o.seed) Random::InitState(*o.seed);
  if (o.options) SetPlayerOptions(*o.options);

  // The trace: every line to the file (when asked), and the outcome noted for the summary.
  std::FILE* traceFile = nullptr;
  if (o.trace) {
    traceFile = std::fopen(o.trace->c_str(), "w");
    if (!traceFile) Fail(*o.trace + ": cannot be written");
  }
  std::string outcome = "stopped at --until";
  // The sink runs even without --trace, because the summary's outcome is read from the event
  // lines. Once "completed" has been seen, a later game over does not replace it, while a
  // completion does replace a game over.
  Trace::SetSink([&](const std::string& line) {
    if (traceFile) {
      std::fputs(line.c_str(), traceFile);
      std::fputc('\n', traceFile);
    }
    if (line.find("\"event\":\"completed\"") != std::string::npos) outcome = "completed";
    if (line.find("\"event\":\"gameover\"") != std::string::npos && outcome != "completed") outcome = "game over";
  });

  bool left = false;
  SceneManager::SetBuildList({{"Intro", [] {}},
                              {"Home", [] {}},
                              {"Level Select", [] {}},
                              {"Level", [machine] { LevelScene::Build(machine); }}});
  // Loading "Level" again, as in a restart, leaves the flag as it is, so the run goes on.
  SceneManager::AddSceneLoaded([&](const std::string& name, int) { left = left || name != "Level"; });

  // High inputs become the left key and all others the right key. They are handed over before the
  // scene loads, each with its own time.
  for (const auto& in : inputs) backend.KeyPress(in.time, in.type == UserInputType::High ? Key::Left : Key::Right);
  // The level record and the clock have to be in place before the load, as the scene is built from
  // the one and starts at the other.
  AppState::levelSO = level;
  World::Get().SetClock(o.startTime.value_or(0));
  SceneManager::LoadSceneNow("Level");
  if (o.autoplay) {
    GameObject& player = GameObject::Create("AutoPlayer");
    player.AddComponent<AutoPlayer>([&](AutoPlayer& a) {
      a.script = &backend;
      a.missEvery = o.autoplayMiss.value_or(0);
      // The option is in milliseconds and SetScatter takes seconds, so 25 becomes 0.025. Without
      // --seed the scatter stream uses seed 0.
      if (o.autoplayScatter) a.SetScatter(*o.autoplayScatter / 1000.0, o.seed.value_or(0));
    });
  }

  int frames = 0;
  // The time limit is not tested while the frame count is 0, so at least one frame runs even when
  // the clock starts beyond it, as with --start-time 700 and the default limit of 600.
  while (!left && (Time::frameCount == 0 || Time::timeAsDouble < o.until.value_or(600))) {
    backend.StepFrame();
    ++frames;
  }

  // The sink refers to local variables and the open file, so it is removed before the file closes;
  // lines traced during the final reset then have nowhere to go wrong.
  Trace::SetSink(nullptr);
  if (traceFile) std::fclose(traceFile);
  int status = 0;
  // A picture that cannot be saved changes the exit status, but the summary is still printed.
  if (o.screenshot && !(picture && picture->SavePng(*o.screenshot))) {
    std::cerr << "hopsa-sim: " << *o.screenshot << ": cannot be written\n";
    status = 1;
  }
  std::cout << "hopsa-sim: " << EnumName(level.heroName) << ":" << EnumName(level.difficulty) << " " << outcome
            << " at t=" << Trace::FormatDouble(Time::timeAsDouble) << " after " << frames << " frames\n";
  World::Reset();  // sources stop their voices while the device still exists
  return status;
}
