// hopsa-sim: runs the level scene headless on a manual clock, as fast as the
// CPU allows, with scripted or automatic input, and writes the JSON-lines trace.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "game/level/LevelLibrarySO.h"
#include "game/level/sim/AutoPlayer.h"
#include "game/level/sim/LevelFile.h"
#include "game/shell/AppState.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/LevelScene.h"

using namespace hopsa;

namespace {

constexpr const char* kUsage =
    "usage: hopsa-sim (--level HERO:DIFFICULTY | --level-file FILE.json) [options]\n"
    "  --seed N            seed of the shared random generator\n"
    "  --fps F             frames per second of the manual clock (default 60)\n"
    "  --until SECONDS     stop when the clock reads this (default 600)\n"
    "  --start-time T      clock reading at the level's start step (default 0)\n"
    "  --inputs FILE.json  scripted keys: [{\"time\":4.7,\"type\":\"High\"}]\n"
    "  --autoplay          a perfect player presses every note at its play time\n"
    "  --autoplay-miss N   the automatic player misses every Nth note it must play\n"
    "  --trace FILE.jsonl  write the trace (one JSON object per line)\n"
    "  --verbose           also print the game's log on stderr\n";

struct Options {
  std::optional<std::string> level, levelFile, inputs, trace;
  std::optional<uint64_t> seed;
  double fps = 60, until = 600, startTime = 0;
  bool autoplay = false, verbose = false;
  int autoplayMiss = 0;
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "hopsa-sim: " << message << "\n";
  std::exit(2);
}

double Number(const std::string& flag, const std::string& text) {
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
    Fail(flag + " needs a number (got \"" + text + "\")");
  return v;
}

long long Whole(const std::string& flag, const std::string& text, long long min) {
  long long v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < min)
    Fail(flag + " needs a whole number of at least " + std::to_string(min) + " (got \"" + text + "\")");
  return v;
}

Options Parse(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) Fail(flag + " needs a value");
      return args[++i];
    };
    auto noValue = [&] {
      if (inlineValue) Fail(flag + " takes no value");
    };
    if (flag == "--help" || flag == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (flag == "--level") {
      o.level = value();
    } else if (flag == "--level-file") {
      o.levelFile = value();
    } else if (flag == "--seed") {
      o.seed = static_cast<uint64_t>(Whole(flag, value(), 0));
    } else if (flag == "--fps") {
      o.fps = Number(flag, value());
      if (!(o.fps > 0) || o.fps > 10000) Fail("--fps must be greater than 0 and at most 10000");
    } else if (flag == "--until") {
      o.until = Number(flag, value());
    } else if (flag == "--start-time") {
      o.startTime = Number(flag, value());
      if (o.startTime < 0) Fail("--start-time must be at least 0");
    } else if (flag == "--inputs") {
      o.inputs = value();
    } else if (flag == "--autoplay") {
      noValue();
      o.autoplay = true;
    } else if (flag == "--autoplay-miss") {
      o.autoplayMiss = static_cast<int>(Whole(flag, value(), 1));
      o.autoplay = true;
    } else if (flag == "--trace") {
      o.trace = value();
    } else if (flag == "--verbose") {
      noValue();
      o.verbose = true;
    } else {
      Fail("unknown argument \"" + args[i] + "\"\n" + kUsage);
    }
  }
  if (o.level.has_value() == o.levelFile.has_value()) Fail(std::string("give either --level or --level-file\n") + kUsage);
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
  auto colon = text.find(':');
  if (colon == std::string::npos) Fail("--level needs HERO:DIFFICULTY, for example Tumbo:Easy (got \"" + text + "\")");
  auto hero = ParseEnum<HeroName>(text.substr(0, colon));
  auto difficulty = ParseEnum<LevelDifficulty>(text.substr(colon + 1));
  if (!hero) Fail("--level: unknown hero \"" + text.substr(0, colon) + "\" (one of " + EnumNameList<HeroName>() + ")");
  if (!difficulty)
    Fail("--level: unknown difficulty \"" + text.substr(colon + 1) + "\" (one of " + EnumNameList<LevelDifficulty>() + ")");
  std::string error;
  auto library = LevelLibrarySO::Load(LevelLibrarySO::kDefaultPath, error);
  if (!library) Fail(error);
  auto record = library->GetLevelSO(*hero, *difficulty);
  if (!record) Fail("--level: the level table has no record for " + text);
  return *record;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = Parse(argc, argv);

  LevelSO level;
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
  std::vector<ScriptedInput> inputs;
  if (o.inputs) {
    std::string error;
    auto script = ParseInputScript(ReadFile(*o.inputs), *o.inputs, error);
    if (!script) Fail(error);
    inputs = *script;
  }

  World::Reset();
  Services::ResetToDefaults();
  Log::SetConsole(o.verbose);
  HeadlessBackend backend;
  backend.Attach();
  backend.SetFps(o.fps);
  if (o.seed) Random::InitState(*o.seed);

  // The trace: every line to the file (when asked), and the outcome noted for the summary.
  std::FILE* traceFile = nullptr;
  if (o.trace) {
    traceFile = std::fopen(o.trace->c_str(), "w");
    if (!traceFile) Fail(*o.trace + ": cannot be written");
  }
  std::string outcome = "stopped at --until";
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
  SceneManager::AddSceneLoaded([&](const std::string& name, int) { left = left || name != "Level"; });

  for (const auto& in : inputs) backend.KeyPress(in.time, in.type == UserInputType::High ? Key::Left : Key::Right);
  AppState::levelSO = level;
  World::Get().SetClock(o.startTime);
  SceneManager::LoadSceneNow("Level");
  if (o.autoplay) {
    GameObject& player = GameObject::Create("AutoPlayer");
    player.AddComponent<AutoPlayer>([&](AutoPlayer& a) {
      a.backend = &backend;
      a.missEvery = o.autoplayMiss;
    });
  }

  int frames = 0;
  while (!left && (Time::frameCount == 0 || Time::timeAsDouble < o.until)) {
    backend.StepFrame();
    ++frames;
  }

  Trace::SetSink(nullptr);
  if (traceFile) std::fclose(traceFile);
  std::cout << "hopsa-sim: " << EnumName(level.heroName) << ":" << EnumName(level.difficulty) << " " << outcome
            << " at t=" << Trace::FormatDouble(Time::timeAsDouble) << " after " << frames << " frames\n";
  backend.Detach();
  World::Reset();
  return 0;
}
