// The built hopsa-sim executable, run as a child process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "support/TempDir.h"

namespace hopsa::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What one child run left behind. The exit code stays -1 unless the process ended normally, and
// the trace holds one JSON object per line of the trace file, in file order.
struct SimRun {
  int exitCode = -1;
  std::string out, err;
  std::vector<json> trace;
};

// Wraps a word in single quotes so the shell passes it on unchanged. A quote inside closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Starts the executable through the shell with its files in a temporary directory, then hands back
// its exit code, output and parsed trace. File and Run share that directory, so a file named
// t.jsonl, out or err would be overwritten by the next Run.
class Simulator : public ::testing::Test {
 public:
  void SetUp() override {
    binary_ = fs::path(HOPSA_BINARY_DIR) / "hopsa-sim";
    // A fatal failure in SetUp keeps the test body from running, so a missing binary gives this
    // one message instead of a string of failed runs.
    ASSERT_TRUE(fs::exists(binary_)) << binary_ << " is missing: build the hopsa-sim target first";
  }

  fs::path TempPath() const { return dir_.path(); }

  fs::path File(const std::string& name, const std::string& content) {
    fs::path p = dir_ / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a child process can open it.
    std::ofstream(p) << content;
    return p;
  }

  // Takes the arguments by value because it appends to them. Each call reuses the same three file
  // names, but the result holds copies, so an earlier SimRun stays valid after a later call.
  SimRun Run(std::vector<std::string> args, bool withTrace = true) {
    const fs::path trace = dir_ / "t.jsonl";
    // Without this, a run that writes no trace would be read back with the events of the run
    // before it. Removing a file that does not exist is not an error.
    fs::remove(trace);
    if (withTrace) {
      args.push_back("--trace");
      args.push_back(trace.string());
    }
    std::string cmd = Quote(binary_.string());
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote((dir_ / "out").string()) + " 2>" + Quote((dir_ / "err").string());
    int status = std::system(cmd.c_str());
    SimRun r;
    // The value from std::system is an encoded wait status, so the exit code has to be unpacked.
    // It is only meaningful after a normal exit; otherwise -1 makes a check for 0 fail.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(dir_ / "out");
    r.err = ReadFile(dir_ / "err");
    std::ifstream in(trace);
    // If there is no trace file the stream fails to open and the loop never runs, leaving the
    // trace empty. A line that is not valid JSON makes the parser throw, which fails the test.
    for (std::string line; std::getline(in, line);) r.trace.push_back(json::parse(line));
    return r;
  }

  // Copies the events of one kind in trace order, so index 0 is the earliest. The result is empty
  // when there are none; callers check that before indexing where it could happen.
  static std::vector<json> Of(const SimRun& r, const std::string& event) {
    std::vector<json> out;
    for (const auto& e : r.trace)
      if (e["event"] == event) out.push_back(e);
    return out;
  }

 private:
  TempDir dir_;
  fs::path binary_;
};

TEST_F(Simulator, APerfectPlayerCompletesTumboEasy) {
  SimRun r = Run({"--level", "Tumbo:Easy", "--autoplay", "--seed", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_GT(r.trace.size(), 100u);
  EXPECT_EQ(Of(r, "completed").size(), 1u);
  EXPECT_TRUE(Of(r, "lives").empty());
  EXPECT_TRUE(Of(r, "gameover").empty());
  // The trace ends with the request for the level select.
  const json& last = r.trace.back();
  EXPECT_EQ(last["event"], "scene");
  EXPECT_EQ(last["name"], "Level Select");
  EXPECT_EQ(last["index"], 2);
  // The scene request is expected one second after completion, give or take a sixtieth of a second
  // plus a little rounding.
  EXPECT_NEAR(last["t"].get<double>(), Of(r, "completed")[0]["t"].get<double>() + 1.0, 1 / 60.0 + 1e-6);
  for (const auto& e : r.trace) {
    ASSERT_TRUE(e.contains("t") && e["t"].is_number()) << e.dump();
    ASSERT_TRUE(e.contains("event")) << e.dump();
  }
  // Every required note was played and hit; the sounds are in the trace.
  EXPECT_EQ(Of(r, "input").size(), Of(r, "judgement").size());
  for (const auto& j : Of(r, "judgement")) EXPECT_EQ(j["message"], "HIT");
  EXPECT_FALSE(Of(r, "sound").empty());
  EXPECT_NE(r.out.find("completed"), std::string::npos);
  // The same seed gives the same run.
  SimRun again = Run({"--level", "Tumbo:Easy", "--autoplay", "--seed", "1"});
  // Compares whole events, times included, so a difference in any field or in the order fails.
  EXPECT_EQ(again.trace, r.trace);
}

TEST_F(Simulator, APerfectPlayerCompletesEveryLevelThatCanBeCompleted) {
  // The authored tempo, windows and hop length leave room for notes on neighbouring ticks everywhere.
  for (const char* hero : {"Tumbo", "Kirra", "Oskel", "Vesna", "Lidka"})
    for (const char* difficulty : {"Easy", "Medium", "Hard", "Nightmare"})
      for (const char* seed : {"1", "2"}) {
        const std::string level = std::string(hero) + ":" + difficulty;
        // The --until limit bounds a run that never completes; such a run then fails the check on
        // the completed event. The loops make 5 x 4 x 2 = 40 runs.
        SimRun r = Run({"--level", level, "--autoplay", "--seed", seed, "--until", "300"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Of(r, "completed").size(), 1u) << level << " seed " << seed;
        EXPECT_TRUE(Of(r, "lives").empty()) << level << " seed " << seed;
      }
}

// Presses that fell inside the window of a player's note not yet judged, in
// the groove, and were lost: ignored during a hop, refused, or judged as
// outside every window. Counted from the trace alone.
int LostInWindowPresses(const std::vector<json>& trace) {
  // A note's window is half open: a press at start counts as inside, one at end does not.
  struct Window {
    double start, end;
    bool judged;
  };
  std::vector<Window> windows;  // the player's notes of the current run
  std::string phase;
  int lost = 0;
  const Window* pressed = nullptr;  // the window of the last judged press, in this frame
  double pressTime = -1;
  for (const auto& e : trace) {
    const std::string event = e["event"];
    // The clock is a 32-bit float; the windows are doubles.
    const double t = static_cast<float>(e["t"].get<double>());
    if (event == "phase") {
      phase = e["phase"];
      // Notes announced before the restart will not be judged any more, so a press must not be
      // matched against their windows.
      if (phase == "Click") windows.clear();  // a (re)start drops the scheduled notes
    } else if (event == "note" && !e["automat"].get<bool>()) {
      windows.push_back({e["start"], e["end"], false});
    } else if (event == "input" || event == "ignored" || event == "refused") {
      Window* open = nullptr;
      // The first unjudged window in trace order wins, so where two overlap, a second press goes
      // to the later note once the first has been judged.
      for (auto& w : windows)
        if (!w.judged && w.start <= t && t < w.end) {
          open = &w;
          break;
        }
      // Each new press forgets the one before, so a judgement is never credited to an older press.
      pressed = nullptr;
      if (!open || phase != "Groove") continue;
      // An accepted press is not yet lost: its fate is known only from the judgement that follows
      // at the same time. An ignored or refused one gets no such judgement and counts at once.
      if (event == "input") {
        pressed = open;
        pressTime = t;
      } else {
        ++lost;
      }
    } else if (event == "judgement" && pressed && t == pressTime) {
      if (e["message"] == "input not in tolerance interval") ++lost;
      // Closes the window whatever the message was, so one note takes at most one judged press.
      // The cast is sound because the vector itself is not const.
      const_cast<Window*>(pressed)->judged = true;
      pressed = nullptr;
    }
  }
  return lost;
}

TEST_F(Simulator, AScatteredPlayerCompletesEveryEasyLevelAndLosesNoPressInItsWindow) {
  // Presses off time by a normal error of 80 ms (a steady adult's) and of
  // 100 ms (a preschooler's): at least 9 of 10 seeds complete either way.
  int lost = 0, presses = 0;
  for (const char* sigma : {"80", "100"})
    for (const char* hero : {"Tumbo", "Kirra", "Oskel", "Vesna", "Lidka"}) {
      const std::string level = std::string(hero) + ":Easy";
      // Counted afresh for each pair of scatter and hero, so a weak level cannot hide behind the
      // others. The lost and pressed totals run on over the whole test.
      int completed = 0;
      for (int seed = 1; seed <= 10; ++seed) {
        SimRun r = Run({"--level", level, "--autoplay-scatter", sigma, "--seed", std::to_string(seed), "--until", "300"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        completed += static_cast<int>(Of(r, "completed").size());
        lost += LostInWindowPresses(r.trace);
        presses += static_cast<int>(Of(r, "input").size() + Of(r, "ignored").size());
      }
      EXPECT_GE(completed, 9) << level << " at " << sigma << " ms";
    }
  // Faster levels and a wider scatter: more early presses during hops.
  for (const char* level : {"Tumbo:Medium", "Lidka:Hard", "Kirra:Nightmare"})
    for (const char* sigma : {"60", "120"}) {
      SimRun r = Run({"--level", level, "--autoplay-scatter", sigma, "--seed", "4", "--until", "300"});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      lost += LostInWindowPresses(r.trace);
      presses += static_cast<int>(Of(r, "input").size() + Of(r, "ignored").size());
    }
  // Guards the next check: with hardly any presses, zero lost ones would prove nothing.
  EXPECT_GT(presses, 1000);
  EXPECT_EQ(lost, 0);
}

TEST_F(Simulator, TheScatterHasItsOwnRandomStream) {
  // The same seed gives the same patterns with and without the scatter, and
  // the same scattered presses every time.
  SimRun exact = Run({"--level", "Oskel:Medium", "--autoplay", "--seed", "5", "--until", "20"});
  SimRun scattered = Run({"--level", "Oskel:Medium", "--autoplay-scatter", "30", "--seed", "5", "--until", "20"});
  SimRun again = Run({"--level", "Oskel:Medium", "--autoplay-scatter", "30", "--seed", "5", "--until", "20"});
  ASSERT_FALSE(Of(exact, "pattern").empty());
  // Only the first pattern is compared, as the two runs' presses differ from then on.
  EXPECT_EQ(Of(scattered, "pattern")[0], Of(exact, "pattern")[0]);
  EXPECT_EQ(again.trace, scattered.trace);
  std::vector<double> exactTimes, scatteredTimes;
  for (const auto& e : Of(exact, "input")) exactTimes.push_back(e["t"]);
  for (const auto& e : Of(scattered, "input")) scatteredTimes.push_back(e["t"]);
  // An empty list would differ from the exact times too, and the next check would pass without a
  // single scattered press.
  ASSERT_FALSE(scatteredTimes.empty());
  EXPECT_NE(scatteredTimes, exactTimes);
}

TEST_F(Simulator, TheWindowSetsThePicturesSize) {
  for (const auto& [window, w, h] : {std::tuple{"1024x768", 1024u, 768u}, std::tuple{"720x1560", 720u, 1560u}}) {
    const std::string shot = (TempPath() / (std::string(window) + ".png")).string();
    SimRun r = Run({"--level", "Kirra:Hard", "--until", "2", "--window", window, "--screenshot", shot}, false);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(shot, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type. Width and height follow at bytes 16 and 20, so 24 bytes are enough; a shorter file
    // fails the stream check.
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    ASSERT_TRUE(in) << shot;
    // Reads four bytes, highest first, as PNG stores its integers. A width of 1024 is 0, 0, 4, 0,
    // and 4 << 8 gives 1024.
    auto be = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(static_cast<unsigned>(be(16)), w);
    EXPECT_EQ(static_cast<unsigned>(be(20)), h);
  }
}

TEST_F(Simulator, TheTraceShowsWhichClipEachSoundCameFrom) {
  SimRun r = Run({"--level", "Vesna:Easy", "--autoplay", "--seed", "3", "--until", "30"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto plays = Of(r, "play");
  ASSERT_FALSE(plays.empty());
  // The count-in starts with the accented click, on the beat source.
  auto firstClick = std::find_if(plays.begin(), plays.end(), [](const json& p) { return p["op"] == "PlayMetronome"; });
  ASSERT_NE(firstClick, plays.end());
  EXPECT_EQ((*firstClick)["clip"], "Sounds/MetronomeFirst");
  auto sounds = Of(r, "sound");
  auto firstBeat = std::find_if(sounds.begin(), sounds.end(), [](const json& s) { return s["source"] == "beat"; });
  ASSERT_NE(firstBeat, sounds.end());
  // The sound event names the clip without the Sounds/ folder that the play event carries.
  EXPECT_EQ((*firstBeat)["clip"], "MetronomeFirst");
  // Machine notes from the shared clips, the player's from Vesna's record;
  // one of each per machine note and per input.
  int machine = 0, player = 0, accented = 0;
  for (const json& p : plays) {
    const std::string clip = p["clip"];
    if (p["op"] == "PlayAutomatSound") {
      ++machine;
      EXPECT_TRUE(clip == "Sounds/High" || clip == "Sounds/Low") << clip;
    } else if (p["op"] == "PlayInputSound") {
      ++player;
      EXPECT_TRUE(clip == "Sounds/Characters/Vesna/High" || clip == "Sounds/Characters/Vesna/Low") << clip;
    } else if (p["op"] == "PlayMetronome") {
      EXPECT_TRUE(clip == "Sounds/MetronomeFirst" || clip == "Sounds/Metronome") << clip;
      // Adds 1 for the accented click and 0 for the plain one.
      accented += clip == "Sounds/MetronomeFirst";
    }
  }
  EXPECT_EQ(machine, static_cast<int>(Of(r, "automat").size()));
  EXPECT_EQ(player, static_cast<int>(Of(r, "input").size()));
  EXPECT_GT(player, 0);
  EXPECT_GT(accented, 1);  // the count-in's first click and the first tick of every tact
}

TEST_F(Simulator, MissingEveryNoteEndsInGameOverAfterThreeLives) {
  SimRun r = Run({"--level", "Tumbo:Easy", "--autoplay-miss", "1", "--seed", "1"});
  // Losing the level is still a normal end of the run, so the exit code is 0.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lives = Of(r, "lives");
  ASSERT_EQ(lives.size(), 3u);
  EXPECT_EQ(lives[0]["left"], 2);
  EXPECT_EQ(lives[1]["left"], 1);
  EXPECT_EQ(lives[2]["left"], 0);
  EXPECT_EQ(Of(r, "gameover").size(), 1u);
  EXPECT_TRUE(Of(r, "completed").empty());
  EXPECT_EQ(r.trace.back()["event"], "scene");
  EXPECT_EQ(r.trace.back()["name"], "Level Select");
  EXPECT_NE(r.out.find("game over"), std::string::npos);
}

TEST_F(Simulator, ALevelFileScriptedInputsAndAStartTime) {
  // At 120 bpm with 2 notes per beat a tick lasts 60 / 120 / 2 = 0.25 s, and 4 beats make a tact
  // of 8 ticks, or 2 s. The only note is a low one on the first tick.
  fs::path level = File("level.json", R"({"level":{"heroName":"Kirra","difficulty":"Hard","patternLimit":3,
      "timeScale":1,"beatsPerPattern":4,"toleranceScale":1},"machine":{"bpm":120,"notesPerBeat":2,
      "loopRepetitionLimit":2,"highPattern":[false,false,false,false,false,false,false,false],
      "lowPattern":[true,false,false,false,false,false,false,false]}})");
  // Started at 9.5 s: clicks from 10 s, tact 0 at 12 s, the player's tact at 14 s.
  // A key during the count-in is refused; two keys in one frame are one low input.
  fs::path inputs = File("inputs.json", R"([{"time":10.75,"type":"High"},{"time":14.5,"type":"High"},
      {"time":14.5,"type":"Low"}])");
  // At 64 frames per second a frame is 1/64 s, which binary floating point holds exactly. The
  // scripted times fall on frames (10.75 is frame 688), so the checks below can compare times for
  // equality.
  SimRun r = Run({"--level-file", level.string(), "--inputs", inputs.string(), "--start-time", "9.5", "--until", "15",
                  "--fps", "64", "--seed", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto phases = Of(r, "phase");
  ASSERT_GE(phases.size(), 2u);
  EXPECT_EQ(phases[0]["phase"], "Click");
  EXPECT_EQ(phases[0]["t"], 10.0);
  EXPECT_EQ(phases[1]["phase"], "Groove");
  // The groove opens two ticks before tact 0 at 12 s, so the key at 10.75 s still falls in the
  // count-in.
  EXPECT_EQ(phases[1]["t"], 11.5);
  auto refused = Of(r, "refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["t"], 10.75);
  auto inputsSeen = Of(r, "input");
  ASSERT_EQ(inputsSeen.size(), 1u);
  EXPECT_EQ(inputsSeen[0]["type"], "Low");
  EXPECT_EQ(inputsSeen[0]["t"], 14.5);
  ASSERT_FALSE(Of(r, "judgement").empty());
  // The space after 15 matters: without it a stop at a time such as 15.02 would match as well.
  EXPECT_NE(r.out.find("stopped at --until at t=15 "), std::string::npos) << r.out;
}

TEST_F(Simulator, BadArgumentsAndFilesAreRefusedWithAMessage) {
  fs::path badLevel = File("bad.json", R"({"level":{"heroName":"Kirra","difficulty":"Hard","patternLimit":3,
      "timeScale":-1,"beatsPerPattern":4,"toleranceScale":1}})");
  fs::path badInputs = File("inputs.json", R"([{"time":"soon","type":"High"}])");
  // Each case pairs the arguments with a piece of the message expected on stderr. A window of
  // 20x20 is well formed but is refused with the same message as a malformed one.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "give either --level or --level-file"},
      {{"--level", "Tumbo"}, "--level needs HERO:DIFFICULTY"},
      {{"--level", "Bob:Easy"}, "unknown hero \"Bob\""},
      {{"--level", "Tumbo:Easy", "--fps", "0"}, "--fps"},
      {{"--level", "Tumbo:Easy", "--seed", "x"}, "--seed"},
      {{"--level", "Tumbo:Easy", "--frobnicate"}, "--frobnicate"},
      {{"--level", "Tumbo:Easy", "--autoplay-miss", "0"}, "--autoplay-miss"},
      {{"--level", "Tumbo:Easy", "--autoplay-scatter", "-5"}, "--autoplay-scatter"},
      {{"--level", "Tumbo:Easy", "--window", "1024"}, "--window needs WxH"},
      {{"--level", "Tumbo:Easy", "--window", "20x20"}, "--window needs WxH"},
      {{"--level-file", badLevel.string()}, "record level: field timeScale must be greater than 0 (got -1)"},
      {{"--level-file", "/no/such/file.json"}, "/no/such/file.json: cannot be read"},
      {{"--level", "Tumbo:Easy", "--inputs", badInputs.string()}, "entry 0: field time must be a number"},
      {{"--level", "Tumbo:Easy", "--trace", "/no/such/dir/t.jsonl"}, "cannot be written"},
  };
  for (const auto& [args, message] : cases) {
    // Run without its own --trace, so the first case really has no arguments and the last one can
    // name its own unwritable path.
    SimRun r = Run(args, false);
    EXPECT_NE(r.exitCode, 0) << message;
    EXPECT_NE(r.err.find(message), std::string::npos) << "stderr: " << r.err;
  }
}

}  // namespace
}  // namespace hopsa::test
