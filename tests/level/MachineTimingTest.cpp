// The machine's clock, count-in, tact schedule and pattern bookkeeping.
#include <cmath>
#include <map>
#include <set>

#include "LevelTestSupport.h"

namespace hopsa::test {
namespace {

class MachineTiming : public LevelFixture {};

// Which tact a time falls in, for a machine started at 10 s with 2 s tacts
// (tact 0 starts at 12 s).
int TactAt(double t, double firstTact = 12.0, double tactLength = 2.0) {
  return static_cast<int>(std::floor((t - firstTact) / tactLength));
}

struct TimelineCase {
  float timeScale;
  std::vector<double> clicks;  // the frames the four clicks are heard in
  double groove;               // the fourth click
  double firstTick;            // first machine tick (and first note of tact 0)
  double secondTact;           // first note of tact 1
};

TEST_F(MachineTiming, CountInAndFirstTactsFollowTheTickGrid) {
  // bpm 120, 2 notes per beat, 4 beats, started at 10 s. The start step runs
  // in the frame at 10 s, after the machine's own frame step, so the first
  // click (due at 10 s) is heard one frame later; the others fall on their frames.
  const TimelineCase cases[] = {
      {1, {10 + 1 / 64.0, 10.5, 11.0, 11.5}, 11.5, 12.0, 14.0},
      {2, {10 + 1 / 64.0, 11.0, 12.0, 13.0}, 13.0, 14.0, 18.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("timeScale " + std::to_string(c.timeScale));
    Restart();
    StartLevel(KirraLevel(LevelDifficulty::Hard, 3, c.timeScale));
    RunUntil(10.0);
    EXPECT_EQ(level().phase, LevelPhase::Click);
    EXPECT_EQ(machine().machineTickTime, 10.0);
    EXPECT_FLOAT_EQ(machine().TimePerMachineTick(), 0.25f * c.timeScale);
    EXPECT_EQ(machine().TimePerPattern(), 2.0f * c.timeScale);
    EXPECT_EQ(machine().PatternLength(), 8);
    ASSERT_EQ(machine().noteList.size(), 16u);
    EXPECT_EQ(machine().noteList[0]->PlayTime, c.firstTick);
    EXPECT_EQ(machine().noteList[8]->PlayTime, c.secondTact);
    EXPECT_EQ(machine().note, machine().noteList[0]);

    RunUntil(c.firstTick + 0.01);
    auto countdown = Events("countdown");
    ASSERT_EQ(countdown.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(countdown[i]["t"].get<double>(), c.clicks[i]);
      EXPECT_EQ(countdown[i]["value"], 4 - i);
      EXPECT_EQ(countdown[i]["last"], i == 3);
    }
    auto phases = Events("phase");
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[1]["phase"], "Groove");
    EXPECT_EQ(phases[1]["t"].get<double>(), c.groove);
    auto clicks = Events("metronome");
    ASSERT_EQ(clicks.size(), 5u);
    EXPECT_EQ(clicks[0]["first"], true);
    EXPECT_EQ(clicks[1]["first"], false);
    EXPECT_EQ(clicks[4]["first"], true);  // the first tick of tact 0
    EXPECT_EQ(clicks[4]["t"].get<double>(), c.firstTick);
    EXPECT_EQ(machine().machineTickTime, c.firstTick + 0.25 * c.timeScale);
  }
}

TEST_F(MachineTiming, NoteWindowIsCentredAndToleranceWide) {
  NoteConfig n(12.0, UserInputType::Low, 0.25f, 1.5f);
  EXPECT_EQ(n.PlayTime, 12.0);
  EXPECT_EQ(n.Start, 11.8125);
  EXPECT_EQ(n.End, 12.1875);
  EXPECT_FALSE(n.IntervalEntered || n.Completed || n.IsLastNoteInPattern || n.IsLastNoteInLevel);

  // The machine makes its notes with its own tick and tolerance.
  StartLevel(KirraLevel(LevelDifficulty::Hard, 3, 1, 1.5f));
  RunUntil(10.0);
  EXPECT_EQ(machine().noteList[0]->Start, 11.8125);
  EXPECT_EQ(machine().noteList[0]->End, 12.1875);
  EXPECT_EQ(machine().noteList[1]->Start, 12.0625);
}

TEST_F(MachineTiming, MachineAndPlayerTactsAlternate) {
  StartLevel(KirraLevel(LevelDifficulty::Hard, 20));
  AddAutoPlayer();
  // During a machine tact input is refused; during a player tact it is not.
  RunUntil(28.0 + 1 / 64.0);  // tact 8 (machine)
  EXPECT_TRUE(machine().autoPlay);
  EXPECT_EQ(machine().tactCounter, 10);
  RunUntil(30.0 + 1 / 64.0);  // tact 9 (player)
  EXPECT_FALSE(machine().autoPlay);
  EXPECT_EQ(machine().tactCounter, 11);
  ASSERT_EQ(LivesLeft(), 3);
  auto notes = Events("note");
  ASSERT_GT(notes.size(), 20u);
  for (const auto& n : notes) EXPECT_EQ(n["automat"], TactAt(n["playTime"]) % 2 == 0) << n.dump();
  auto automat = Events("automat");
  ASSERT_FALSE(automat.empty());
  for (const auto& a : automat) EXPECT_EQ(TactAt(a["t"]) % 2, 0) << a.dump();
  auto inputs = Events("input");
  ASSERT_FALSE(inputs.empty());
  for (const auto& i : inputs) EXPECT_EQ(TactAt(i["t"]) % 2, 1) << i.dump();
  EXPECT_TRUE(Events("refused").empty());
}

// The positions and types of each tact's notes, from the note events.
std::map<int, std::set<std::pair<int, std::string>>> TactContents(const std::vector<json>& notes) {
  std::map<int, std::set<std::pair<int, std::string>>> tacts;
  for (const auto& n : notes) {
    double t = n["playTime"];
    int tact = TactAt(t);
    int pos = static_cast<int>(std::lround((t - 12.0 - 2.0 * tact) / 0.25));
    tacts[tact].insert({pos, n["type"]});
  }
  return tacts;
}

std::set<std::pair<int, std::string>> PatternContents(const json& p) {
  std::set<std::pair<int, std::string>> s;
  for (int i = 0; i < 8; ++i)
    if (p["low"][i] == true)
      s.insert({i, "Low"});
    else if (p["high"][i] == true)
      s.insert({i, "High"});
  return s;
}

TEST_F(MachineTiming, EachPatternIsPlayedLoopRepetitionLimitTimes) {
  for (int limit : {1, 2, 3}) {
    SCOPED_TRACE("loopRepetitionLimit " + std::to_string(limit));
    Restart();
    MachineValues v;
    v.loopRepetitionLimit = limit;
    StartLevel(KirraLevel(LevelDifficulty::Hard, 20), v);
    AddAutoPlayer();
    RunUntil(12.0 + 2.0 * 12);  // twelve tacts
    ASSERT_EQ(LivesLeft(), 3);
    auto patterns = Events("pattern");
    auto tacts = TactContents(Events("note"));
    for (int tact = 0; tact < 12; ++tact) {
      // Tacts come in pairs (machine, then player) and each pattern serves `limit` pairs.
      size_t pattern = static_cast<size_t>(tact / (2 * limit));
      ASSERT_LT(pattern, patterns.size());
      EXPECT_EQ(tacts[tact], PatternContents(patterns[pattern])) << "tact " << tact;
    }
    // Pattern 1 at the start, then one more whenever the last machine tact of a pattern ends.
    EXPECT_EQ(patterns.size(), static_cast<size_t>(1 + 12 / (2 * limit)));
    EXPECT_EQ(machine().patternCounter, static_cast<int>(patterns.size()));
  }
}

TEST_F(MachineTiming, OnlyThePlayersLastRepetitionOfTheLastPatternCompletesTheLevel) {
  StartLevel(KirraLevel(LevelDifficulty::Hard, 2));
  AddAutoPlayer();
  RunUntil(40.0);
  std::vector<json> flagged;
  double lastPlayerNoteOfTact7 = 0;
  for (const auto& n : Events("note")) {
    if (n.contains("lastInLevel")) flagged.push_back(n);
    if (TactAt(n["playTime"]) == 7) lastPlayerNoteOfTact7 = std::max(lastPlayerNoteOfTact7, n["playTime"].get<double>());
  }
  // Pattern 2 serves tacts 4 to 7; tact 7 is the player's last repetition.
  ASSERT_EQ(flagged.size(), 1u);
  EXPECT_EQ(flagged[0]["automat"], false);
  EXPECT_EQ(flagged[0]["playTime"].get<double>(), lastPlayerNoteOfTact7);
  auto completed = Events("completed");
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0]["t"].get<double>(), lastPlayerNoteOfTact7);
  // After the last pattern: the silent one.
  auto patterns = Events("pattern");
  ASSERT_EQ(patterns.size(), 3u);
  EXPECT_EQ(patterns[2]["silent"], true);
  EXPECT_EQ(patterns[2]["patternCounter"], 3);
  auto scenes = Events("scene");
  ASSERT_EQ(scenes.size(), 2u);  // the level's own load, then the way back
  EXPECT_EQ(scenes[1]["name"], "Level Select");
  EXPECT_EQ(scenes[1]["index"], 2);
  EXPECT_EQ(scenes[1]["t"].get<double>(), lastPlayerNoteOfTact7 + 1.0);
}

struct FlagCase {
  int patternCounter;  // relative to patternLimit
  int loopRepetition;  // relative to loopRepetitionLimit - 1
  bool automat;
  bool flagged;
};

TEST_F(MachineTiming, AddPatternFlagsTheLevelEndOnlyAtTheLastRepetitionOfTheLastPattern) {
  StartLevel(KirraLevel(LevelDifficulty::Hard, 3));
  RunUntil(11.6);  // Groove
  Machine& m = machine();
  const FlagCase cases[] = {
      {0, 0, false, true},  {1, 0, false, false}, {-1, 0, false, false},
      {0, -1, false, false}, {0, 0, true, false},
  };
  for (const auto& c : cases) {
    m.highPattern = std::make_shared<std::vector<bool>>(std::vector<bool>{true, false, false, false, false, false, false, false});
    m.lowPattern = std::make_shared<std::vector<bool>>(std::vector<bool>{false, false, false, true, false, true, false, false});
    m.patternCounter = m.patternLimit + c.patternCounter;
    m.loopRepetitionCounter = m.loopRepetitionLimit - 1 + c.loopRepetition;
    const size_t first = m.noteList.size();
    m.AddPattern(c.automat);
    ASSERT_EQ(m.noteList.size(), first + 8);
    EXPECT_EQ(m.noteList[first + 5]->IsLastNoteInLevel, c.flagged);
    EXPECT_TRUE(m.noteList[first + 5]->IsLastNoteInPattern);
    for (size_t i = first; i < first + 8; ++i)
      if (i != first + 5) {
        EXPECT_FALSE(m.noteList[i]->IsLastNoteInLevel || m.noteList[i]->IsLastNoteInPattern);
      }
    EXPECT_EQ(m.noteList[first + 0]->InputType, UserInputType::High);
    EXPECT_EQ(m.noteList[first + 1]->InputType, UserInputType::None);
  }
  // A pattern without notes flags nothing it schedules.
  m.highPattern = NewBoolArray(8);
  m.lowPattern = NewBoolArray(8);
  m.patternCounter = m.patternLimit;
  const size_t first = m.noteList.size();
  m.AddPattern(false);
  for (size_t i = first; i < m.noteList.size(); ++i)
    EXPECT_FALSE(m.noteList[i]->IsLastNoteInPattern || m.noteList[i]->IsLastNoteInLevel);
}

TEST_F(MachineTiming, BothHighAndLowAtATickIsALowNote) {
  StartLevel(KirraLevel());
  RunUntil(11.6);
  Machine& m = machine();
  m.highPattern = std::make_shared<std::vector<bool>>(8, true);
  m.lowPattern = std::make_shared<std::vector<bool>>(std::vector<bool>{true, false, true, false, true, false, true, false});
  const size_t first = m.noteList.size();
  m.AddPattern(true);
  for (int j = 0; j < 8; ++j)
    EXPECT_EQ(m.noteList[first + j]->InputType, j % 2 == 0 ? UserInputType::Low : UserInputType::High);
}

TEST_F(MachineTiming, ARestartAfterALostLifeCountsInAgainAndReplaysThePattern) {
  StartLevel(KirraLevel(LevelDifficulty::Hard, 5));
  RunUntil(16.0);  // the player misses tact 1
  ASSERT_EQ(LivesLeft(), 2);
  ASSERT_EQ(level().phase, LevelPhase::Silence);
  const auto patternBefore = Events("pattern");
  ASSERT_EQ(patternBefore.size(), 1u);
  const double lost = Events("lives")[0]["t"];
  const size_t countdownsBefore = Events("countdown").size();
  EXPECT_EQ(machine().patternCounter, 0);  // 1 generated, less one for the lost life
  const auto high = *machine().highPattern;

  RunUntil(lost + 1.5 + 0.1);  // the fall (1.5 s at timeScale 1), then the restart
  auto phases = Events("phase");
  EXPECT_EQ(phases.back()["phase"], "Click");
  EXPECT_NEAR(phases.back()["t"].get<double>(), lost + 1.5, 2 / 64.0);
  EXPECT_TRUE(machine().retardBlock);
  RunUntil(lost + 1.5 + 2.2);
  EXPECT_EQ(Events("countdown").size(), countdownsBefore + 4);
  EXPECT_EQ(Events("pattern").size(), 1u);  // nothing generated
  EXPECT_EQ(*machine().highPattern, high);
  // The notes scheduled after the restart are the same pattern again.
  const double restart = phases.back()["t"];
  std::set<std::pair<int, std::string>> replay;
  for (const auto& n : Events("note")) {
    double t = n["playTime"];
    if (n["automat"] == true && n["t"].get<double>() >= restart && t < restart + 4.0)
      replay.insert({static_cast<int>(std::lround((t - restart - 2.0) / 0.25)), n["type"]});
  }
  EXPECT_EQ(replay, PatternContents(patternBefore[0]));
}

TEST_F(MachineTiming, ARestartAfterTheSilentPatternRestoresTheLastPatternFromTheBackup) {
  // patternLimit 1, one repetition: the silent pattern is generated when tact 0
  // ends, while the player still has to repeat pattern 1 in tact 1.
  MachineValues v;
  v.loopRepetitionLimit = 1;
  StartLevel(KirraLevel(LevelDifficulty::Hard, 1), v);
  RunUntil(14.0);
  auto patterns = Events("pattern");
  ASSERT_EQ(patterns.size(), 2u);
  ASSERT_EQ(patterns[1]["silent"], true);
  const auto lastReal = PatternContents(patterns[0]);
  RunUntil(16.0);  // missed
  ASSERT_EQ(LivesLeft(), 2);
  EXPECT_EQ(machine().patternCounter, 1);  // still at the limit: restore on restart
  AddAutoPlayer();
  RunUntil(40.0);
  EXPECT_EQ(Events("completed").size(), 1u);
  EXPECT_EQ(Events("lives").size(), 1u);
  const double restart = Events("phase")[3]["t"];  // Click, Groove, Silence, Click
  std::set<std::pair<int, std::string>> replay;
  for (const auto& n : Events("note")) {
    double t = n["playTime"];
    if (n["t"].get<double>() >= restart && t < restart + 4.0) replay.insert({static_cast<int>(std::lround((t - restart - 2.0) / 0.25)), n["type"]});
  }
  EXPECT_EQ(replay, lastReal);
}

TEST_F(MachineTiming, PatternEditorModeSoundsEveryTactAndNeverGeneratesOrPenalises) {
  MachineValues v;
  v.patternEditorMode = true;
  v.highPattern = {false, false, false, true, false, false, false, false};
  v.lowPattern = {true, false, false, false, false, false, false, false};
  StartLevel(KirraLevel(LevelDifficulty::Hard, 3), v);
  RunUntil(19.9);
  EXPECT_TRUE(Events("pattern").empty());
  EXPECT_EQ(machine().loopRepetitionCounter, 0);
  EXPECT_EQ(LivesLeft(), 3);
  EXPECT_EQ(level().phase, LevelPhase::Groove);
  // Ticks 0 (low) and 3 (high) sound in all four tacts, the player's too.
  std::vector<std::pair<double, std::string>> sounded;
  for (const auto& a : Events("automat")) sounded.push_back({a["t"].get<double>(), a["type"]});
  std::vector<std::pair<double, std::string>> expected;
  for (int tact = 0; tact < 4; ++tact) {
    expected.push_back({12.0 + 2 * tact, "Low"});
    expected.push_back({12.75 + 2 * tact, "High"});
  }
  EXPECT_EQ(sounded, expected);
  // The player's missed notes are shown but cost nothing.
  auto j = Judgements();
  EXPECT_EQ(j, std::vector<std::string>(4, "input interval missed"));
}

TEST_F(MachineTiming, NewPatternInSilenceOnlyRemovesTheFinishedTact) {
  StartLevel(KirraLevel());
  RunUntil(16.0);  // a missed note silenced the machine
  ASSERT_EQ(level().phase, LevelPhase::Silence);
  Machine& m = machine();
  const size_t before = m.noteList.size();
  const int tacts = m.tactCounter;
  m.NewPattern(true);
  EXPECT_EQ(m.noteList.size(), before - 8);
  EXPECT_EQ(m.tactCounter, tacts);
}

TEST_F(MachineTiming, ALateFrameCatchesUpOneStepPerFrame) {
  StartLevel(KirraLevel(LevelDifficulty::Hard, 3, 0.25f));  // clicks every 0.125 s
  RunUntil(10.0);
  backend->StepFrame();
  ASSERT_EQ(Events("countdown").size(), 1u);
  // One long frame (a third of a second, the longest step the clock takes) passes two clicks' times.
  backend->SetFps(3);
  backend->StepFrame();
  EXPECT_EQ(Events("countdown").size(), 2u);
  backend->SetFps(64);
  backend->StepFrame();
  EXPECT_EQ(Events("countdown").size(), 3u);
  EXPECT_EQ(machine().machineTickTime, 10.375);  // still on the grid
}

}  // namespace
}  // namespace hopsa::test
