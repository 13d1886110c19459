// Pattern generation: note counts by progress, placement rules per difficulty,
// the silent pattern, the Freestyle cycle and the backup.
#include <gtest/gtest.h>

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/level/Level.h"
#include "game/level/Machine.h"
#include "game/level/PatternGenerator.h"
#include "game/shell/AppState.h"

namespace hopsa::test {
namespace {

// Checks pattern generation at two levels: through a Machine, whose GenerateRandomPattern also
// advances the counter and keeps the backup, and through direct PatternGenerator calls with a
// chosen density. Even the direct calls depend on the Level component, because its difficulty
// selects the placement rule, so tests set that before they generate. Randomness comes from one
// global generator, which is seeded per case where many random patterns are compared, so a failing
// seed can be replayed.
int Count(const BoolArray& a) {
  int n = 0;
  for (bool b : *a) n += b;
  return n;
}

// Builds a new Level and Machine in the World for each test, with 2 notes per beat and 4 beats,
// which gives the 8 positions the expectations count on.
class PatternGeneration : public ::testing::Test {
 public:
  void SetUp() override {
    World::Reset();
    Log::SetConsole(false);
    AppState::levelSO = LevelSO{};
    level = &GameObject::Create("Level").AddComponent<Level>();
    machine = &GameObject::Create("Machine").AddComponent<Machine>();
    machine->SetEnabled(false);  // only its pattern steps are used here
    machine->notesPerBeat = 2;
    machine->beatsPerPattern = 4;
  }
  void TearDown() override {
    World::Reset();
    // The level choice is global state, so it is cleared to keep it from reaching the next test.
    AppState::levelSO.reset();
  }
  // Generates a level's worth of patterns (and one more) from the start.
  std::vector<std::pair<int, int>> Run(LevelDifficulty d, int patternLimit) {
    level->difficulty = d;
    machine->patternLimit = patternLimit;
    // Starting from 0 makes the first generated pattern the one at density 0.
    machine->patternCounter = 0;
    std::vector<std::pair<int, int>> out;  // (high, low) per pattern
    // Runs limit + 1 times, so the last entry shows what follows the final pattern.
    for (int k = 0; k <= patternLimit; ++k) {
      machine->GenerateRandomPattern();
      out.push_back({Count(machine->highPattern), Count(machine->lowPattern)});
      // A position may hold a high or a low note but not both, otherwise adding the two counts
      // would overstate the occupied positions.
      for (int i = 0; i < 8; ++i) EXPECT_FALSE(At(machine->highPattern, i) && At(machine->lowPattern, i));
    }
    return out;
  }
  // Plain pointers to components that SetUp creates in the World; they must not be used once
  // World::Reset has run.
  Level* level = nullptr;
  Machine* machine = nullptr;
};

TEST_F(PatternGeneration, NoteCountsRiseWithThePatternNumber) {
  // Totals per pattern, keyed by patternLimit. They match a minimum of 2 plus the rounded share k
  // / limit of the other 6 positions: for limit 4, k = 1 gives 1.5, rounded to 2, so 4 notes, and
  // k = 3 gives 4.5, rounded to 4, so 6.
  const std::map<int, std::vector<int>> common{
      {3, {2, 4, 6}}, {4, {2, 4, 5, 6}}, {5, {2, 3, 4, 6, 7}}, {6, {2, 3, 4, 5, 6, 7}}};
  // Medium starts from 3 notes and has 5 positions to fill: for limit 6, k = 2 gives 1.67 and k =
  // 3 gives 2.5, both rounded to 2, which is why 5 appears twice.
  const std::map<int, std::vector<int>> medium{
      {3, {3, 5, 6}}, {4, {3, 4, 5, 7}}, {5, {3, 4, 5, 6, 7}}, {6, {3, 4, 5, 5, 6, 7}}};
  for (auto d : {LevelDifficulty::Easy, LevelDifficulty::Medium, LevelDifficulty::Hard, LevelDifficulty::Nightmare,
                 LevelDifficulty::Freestyle})
    for (int limit = 3; limit <= 6; ++limit)
      for (uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(EnumName(d) + " limit " + std::to_string(limit) + " seed " + std::to_string(seed));
        Random::InitState(seed);
        auto counts = Run(d, limit);
        const auto& expected = d == LevelDifficulty::Medium ? medium.at(limit) : common.at(limit);
        for (int k = 0; k < limit; ++k) {
          EXPECT_EQ(counts[k].first + counts[k].second, expected[k]) << "pattern " << k + 1;
          if (d == LevelDifficulty::Easy) {
            EXPECT_EQ(counts[k].first, 0);
          }
          if (d == LevelDifficulty::Medium) {
            // With 8 positions the fixed high notes are at 2 and 6, so only the low notes grow
            // with progress.
            EXPECT_EQ(counts[k].first, 2);
          }
        }
        // After the last pattern: silence, or a new Freestyle cycle at density 0.
        if (d == LevelDifficulty::Freestyle) {
          EXPECT_EQ(counts[limit].first + counts[limit].second, 2);
          // Freestyle has no silent end: the counter wraps, so this pattern already counts as
          // number 1 of the new cycle.
          EXPECT_EQ(machine->patternCounter, 1);
        } else {
          EXPECT_EQ(counts[limit], (std::pair<int, int>{0, 0}));
          EXPECT_EQ(machine->patternCounter, limit + 1);
          // Silence is a full-length array of false values, not an empty one.
          EXPECT_EQ(machine->lowPattern->size(), 8u);
        }
      }
}

TEST_F(PatternGeneration, NoteCountRoundsHalvesToEven) {
  struct Case {
    int length, minimum;
    float density;
    int notes;
  };
  // The comments show the rounded part before the minimum is added: (8 - 3) x 0.5 = 2.5 becomes 2,
  // plus 3 gives 5.
  const Case cases[] = {
      {8, 2, 0.25f, 4},  // 1.5 -> 2
      {8, 3, 0.5f, 5},   // 2.5 -> 2
      {8, 2, 0.75f, 6},  // 4.5 -> 4
      {8, 2, -0.25f, 0}, // -1.5 -> -2
      {8, 2, 0.0f, 2},   {8, 3, 0.0f, 3}, {16, 2, 0.5f, 9},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PatternGenerator::NoteCount(c.length, c.density, c.minimum), c.notes)
        << c.length << " " << c.minimum << " " << c.density;
}

TEST_F(PatternGeneration, SparseEasyPatternsUseEvenPositionsOnly) {
  level->difficulty = LevelDifficulty::Easy;
  // One four-note pattern may land on even positions by chance, so an odd position has to turn up
  // only once over all the seeds.
  bool oddSeenWithFour = false;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Random::InitState(seed);
    for (float density : {0.0f, 1.0f / 6.0f}) {  // 2 and 3 notes
      PatternSO p = PatternGenerator::GetPattern(8, density);
      EXPECT_EQ(Count(p.high), 0);
      for (int i = 1; i < 8; i += 2) EXPECT_FALSE(At(p.low, i)) << "seed " << seed;
    }
    PatternSO four = PatternGenerator::GetPattern(8, 1.0f / 3.0f);  // 4 notes: anywhere
    EXPECT_EQ(Count(four.low), 4);
    for (int i = 1; i < 8; i += 2) oddSeenWithFour = oddSeenWithFour || At(four.low, i);
  }
  EXPECT_TRUE(oddSeenWithFour);
}

TEST_F(PatternGeneration, MediumHighNotesAreFixed) {
  level->difficulty = LevelDifficulty::Medium;
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    Random::InitState(seed);
    for (int length : {8, 16})
      for (float density : {0.0f, 0.4f, 0.9f}) {
        PatternSO p = PatternGenerator::GetPattern(length, density);
        for (int i = 0; i < length; ++i) {
          EXPECT_EQ(At(p.high, i), i % 4 == 2) << length << " " << i;
          if (i % 4 == 2) {
            EXPECT_FALSE(At(p.low, i));
          }
        }
      }
  }
}

TEST_F(PatternGeneration, FewerNotesThanTheMinimumWithANegativeDensity) {
  // Two lives lost on a level's first pattern leave the counter at -1.
  level->difficulty = LevelDifficulty::Hard;
  PatternSO hard = PatternGenerator::GetPattern(8, -0.5f);  // 6 x -0.5 = -3, plus 2
  EXPECT_EQ(Count(hard.high) + Count(hard.low), 0);
  level->difficulty = LevelDifficulty::Medium;
  // 5 x -1/3 rounds to -2, plus 3 leaves 1 note, fewer than the two fixed highs, so no low note is
  // added.
  PatternSO medium = PatternGenerator::GetPattern(8, -1.0f / 3.0f);  // fixed highs only
  EXPECT_EQ(Count(medium.high), 2);
  EXPECT_EQ(Count(medium.low), 0);
}

TEST_F(PatternGeneration, PatternsShorterThanTheMinimumPlaceWhatFits) {
  for (auto d : {LevelDifficulty::Easy, LevelDifficulty::Medium, LevelDifficulty::Hard}) {
    level->difficulty = d;
    // Two positions cannot hold Medium's minimum of 3, and Easy's even positions alone would offer
    // only position 0; both must still fill the two places.
    PatternSO p = PatternGenerator::GetPattern(2, 0);
    EXPECT_EQ(Count(p.high) + Count(p.low), 2) << EnumName(d);
    PatternSO none = PatternGenerator::GetPattern(0, 0);
    EXPECT_EQ(none.low->size(), 0u);
  }
}

TEST_F(PatternGeneration, RandomFreeIndexTakesEachPositionOnce) {
  Random::InitState(3);
  PatternGenerator::freeIndexList = {0, 1, 2, 3, 4, 5};
  std::vector<int> taken;
  while (!PatternGenerator::freeIndexList.empty()) taken.push_back(PatternGenerator::RandomFreeIndex());
  // The draw order is random, so sorting leaves only the question of whether each index came up
  // exactly once.
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(PatternGeneration, TheBackupHoldsThePatternBeforeTheLatestGeneration) {
  level->difficulty = LevelDifficulty::Hard;
  machine->patternLimit = 4;
  const std::vector<bool> high{true, false, false, false, false, false, false, false};
  const std::vector<bool> low{false, true, false, false, false, false, false, true};
  machine->highPattern = std::make_shared<std::vector<bool>>(high);
  machine->lowPattern = std::make_shared<std::vector<bool>>(low);
  machine->GenerateRandomPattern();
  EXPECT_EQ(*machine->backupHigh, high);
  EXPECT_EQ(*machine->backupLow, low);
  // Copies the values rather than the pointer, so the next generation cannot change what the
  // backup is compared with.
  const auto second = *machine->highPattern;
  machine->GenerateRandomPattern();
  EXPECT_EQ(*machine->backupHigh, second);
  EXPECT_NE(machine->backupHigh, machine->highPattern);  // a copy, not the same array
}

}  // namespace
}  // namespace hopsa::test
