// The progress model: fresh progress, completions, best scores, saves, and
// the stored JSON form with its key order and its read errors.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "game/level/Hero.h"
#include "game/level/Level.h"
#include "game/level/LevelHost.h"
#include "game/shell/AppController.h"
#include "game/shell/AppState.h"
#include "game/sound/AudioPlayer.h"
#include "game/sound/CharacterSoundsSO.h"
#include "game/shell/SaveGame.h"
#include "game/shell/SaveState.h"
#include "game/sound/SoundLibrarySO.h"
#include "platform/headless/HeadlessBackend.h"

namespace hopsa::test {
namespace {

using H = HeroName;
using D = LevelDifficulty;

// Listed in ascending enum order, which the stored JSON writes as keys 0 to 4. The fresh-progress
// test indexes this array and kDifficulties in step with the maps, so the order here is part of
// what is checked.
const H kHeroes[] = {H::Tumbo, H::Kirra, H::Oskel, H::Vesna, H::Lidka};
const D kDifficulties[] = {D::Easy, D::Medium, D::Hard, D::Nightmare, D::Freestyle};

// Compared byte for byte, so spacing and field order count as much as the values. In
// LevelCompleted the outer keys are heroes, and each value is a nested map keyed by difficulty.
const char* kFreshJson =
    R"({"TotalHighScore":0,"HighScore":{"keys":[0,1,2,3,4],"values":[0,0,0,0,0]},"LevelCompleted":{"keys":[0,1,2,3,4],"values":[{"keys":[0,1,2,3,4],"values":[false,false,false,false,false]},{"keys":[0,1,2,3,4],"values":[false,false,false,false,false]},{"keys":[0,1,2,3,4],"values":[false,false,false,false,false]},{"keys":[0,1,2,3,4],"values":[false,false,false,false,false]},{"keys":[0,1,2,3,4],"values":[false,false,false,false,false]}]}})";

// AppState, SaveGame, World and LevelHost are reached through static members, so their contents
// would leak from one test to the next. The fixture puts them back to a known start around each
// test. Table-driven tests also call TearDown and SetUp by hand between cases, so the pair must
// stay repeatable within one test.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsole(false);
    World::Reset();
    Services::ResetToDefaults();
    backend.emplace();
    backend->Attach();
    AppState::levelSO.reset();
    // Clearing comes before Init because Init keeps the places of keys already in the maps.
    // Without it, an order left by an earlier test, such as 3,0,4, would survive and break the
    // ascending order that fresh progress is expected to have.
    AppState::SetState(SaveState());
    AppState::Init();
    // Tests compare SaveRequests with exact counts, so the record has to start empty after the
    // progress has been set up.
    SaveGame::ResetRecord();
  }
  void TearDown() override {
    World::Reset();
    // Detached before the next SetUp, whose emplace destroys this backend and builds a new one in
    // its place.
    backend->Detach();
    AppState::levelSO.reset();
    LevelHost::Clear();
  }
  // A level scene's hero and difficulty; the progress is handed its own.
  void Running(H hero, D difficulty) {
    // Existing instances are reused, so calling this again in the same world just changes the hero
    // and the difficulty.
    if (!Hero::Instance) GameObject::Create("Hero").AddComponent<Hero>();
    if (!Level::Instance) GameObject::Create("Level").AddComponent<Level>();
    Hero::Instance->heroName = hero;
    Level::Instance->difficulty = difficulty;
  }
  std::optional<HeadlessBackend> backend;
};

TEST_F(ProgressTest, FreshProgressHasNothingDoneInAscendingOrder) {
  EXPECT_EQ(AppState::totalHighScore, 0);
  // The sizes are asserted, not just expected, because the loops below index five-element arrays
  // with a running counter and a longer map would read past their end.
  ASSERT_EQ(AppState::highScore.size(), 5u);
  ASSERT_EQ(AppState::levelCompleted.size(), 5u);
  int i = 0;
  for (const auto& [hero, score] : AppState::highScore) {
    EXPECT_EQ(hero, kHeroes[i++]);
    EXPECT_EQ(score, 0);
  }
  i = 0;
  for (const auto& [hero, perHero] : AppState::levelCompleted) {
    EXPECT_EQ(hero, kHeroes[i++]);
    ASSERT_EQ(perHero.size(), 5u);
    int j = 0;
    for (const auto& [difficulty, done] : perHero) {
      EXPECT_EQ(difficulty, kDifficulties[j++]);
      EXPECT_FALSE(done);
    }
  }
  EXPECT_FALSE(AppState::levelSO.has_value()) << "Init leaves the chosen level alone";
  LevelSO chosen;
  chosen.heroName = H::Oskel;
  AppState::levelSO = chosen;
  AppState::Init();
  EXPECT_EQ(AppState::levelSO, chosen);
}

TEST_F(ProgressTest, FreshProgressWritesTheStoredJsonByteForByte) {
  // A SaveState built from the live values shows the stored form without going through a save.
  EXPECT_EQ(SaveState(AppState::totalHighScore, AppState::highScore, AppState::levelCompleted).ToJson(), kFreshJson);
  AppState::LevelCompleted(H::Tumbo, D::Easy);
  // Stops the test here if nothing was saved, since LastSaved is dereferenced below.
  ASSERT_EQ(SaveGame::SaveRequests(), 1);
  // The saved record of the first completion differs from the fresh one in one place only.
  std::string expected = kFreshJson;
  // The first match is the row of hero key 0, Tumbo. Six characters, "[false", become "[true", so
  // the row reads [true,false,false,false,false], which is Easy done and the rest untouched.
  expected.replace(expected.find("[false,false"), 6, "[true");
  EXPECT_EQ(SaveGame::LastSaved()->ToJson(), expected);
}

TEST_F(ProgressTest, CompletionMarksOnlyTheLevelItIsHanded) {
  struct Case {
    H hero;
    D difficulty;
  } cases[] = {{H::Tumbo, D::Easy}, {H::Kirra, D::Medium}, {H::Lidka, D::Nightmare}, {H::Vesna, D::Hard}};
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumName(c.hero) + " " + EnumName(c.difficulty));
    TearDown();
    SetUp();
    // What the level reports, through the handlers the shell installs; the
    // scene's own hero and difficulty are not asked.
    Running(H::Oskel, D::Freestyle);
    // TearDown clears LevelHost, so the handlers have to be installed again for each case.
    AppController::HostLevel();
    LevelHost::levelCompleted(c.hero, c.difficulty);
    // Walks all 25 pairs: one must be true and the other 24 false, which catches a completion that
    // spills over to another hero or difficulty.
    for (H h : kHeroes)
      for (D d : kDifficulties) EXPECT_EQ(AppState::IsCompleted(h, d), h == c.hero && d == c.difficulty);
    EXPECT_EQ(SaveGame::SaveRequests(), 1);
  }
}

TEST_F(ProgressTest, SecondCompletionOnlyPlaysTheCompletionLineAndStillSaves) {
  const AudioClip* done = Resources::RegisterClip("Sounds/Test/Done", 1.0f);
  const AudioClip* unlocked = Resources::RegisterClip("Sounds/Test/Unlocked", 2.0f);
  auto library = std::make_shared<SoundLibrarySO>();
  auto tumbo = std::make_shared<CharacterSoundsSO>();
  tumbo->levelCompleted = {done};
  library->tumbo = tumbo;
  library->levelUnlockedArray = {unlocked};
  GameObject::Create("AudioPlayer").AddComponent<AudioPlayer>([&](AudioPlayer& a) { a.library = library; });
  Running(H::Tumbo, D::Easy);  // the completion line is the running hero's
  backend->StepFrame();

  // Counts over the whole recording, so the expectations below are running totals: "Done" goes
  // from 1 to 2 while "Unlocked" stays at 1. Clips are matched by the last part of their
  // registered path.
  auto heard = [&](const char* clip) {
    int n = 0;
    for (auto& p : backend->plays())
      if (p.clip == clip) ++n;
    return n;
  };
  AppState::LevelCompleted(H::Tumbo, D::Easy);  // first time: the level unlocks the next ones
  backend->RunUntil(3);
  EXPECT_EQ(heard("Done"), 1);
  EXPECT_EQ(heard("Unlocked"), 1);
  EXPECT_TRUE(AppState::IsCompleted(H::Tumbo, D::Easy));
  EXPECT_EQ(SaveGame::SaveRequests(), 1);

  AppState::LevelCompleted(H::Tumbo, D::Easy);  // again: nothing new
  // The argument is a point on the backend's clock, not a duration, so this continues from 3 to 6.
  backend->RunUntil(6);
  EXPECT_EQ(heard("Done"), 2);
  EXPECT_EQ(heard("Unlocked"), 1);
  EXPECT_TRUE(AppState::IsCompleted(H::Tumbo, D::Easy));
  EXPECT_EQ(SaveGame::SaveRequests(), 2) << "a repeated completion saves too";
}

TEST_F(ProgressTest, FreestyleGameOverRecordsBestScoresAndSavesAtMostOnce) {
  struct Case {
    const char* what;
    int32_t total, heroBest, otherBest;  // before: the total, the running hero's and another hero's best
    int32_t score;
    int32_t totalAfter, heroAfter;
    int saves;
  } cases[] = {
      {"equal to both", 50, 50, 0, 50, 50, 50, 0},
      {"below both", 50, 40, 50, 30, 50, 40, 0},
      {"above the hero's best only", 80, 40, 80, 60, 80, 60, 1},
      {"above both", 80, 80, 0, 90, 90, 90, 1},
      {"above the total only (loaded data)", 30, 70, 0, 50, 50, 70, 1},
      {"zero from another difficulty", 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Writing the live values directly requests no save, so the count below belongs to the game
    // over alone.
    AppState::totalHighScore = c.total;
    AppState::highScore[H::Vesna] = c.heroBest;
    AppState::highScore[H::Oskel] = c.otherBest;
    // The total and the hero's best are raised independently. With total 80 and best 40, a score
    // of 60 leaves the total and lifts the best to 60. With total 30 and best 70, a score of 50
    // lifts the total and leaves the best. Beating both still makes a single save.
    AppState::FreestyleGameOver(H::Vesna, c.score);
    EXPECT_EQ(AppState::totalHighScore, c.totalAfter);
    EXPECT_EQ(AppState::HighScoreOf(H::Vesna), c.heroAfter);
    EXPECT_EQ(AppState::HighScoreOf(H::Oskel), c.otherBest);
    EXPECT_EQ(SaveGame::SaveRequests(), c.saves);
    if (c.saves) {
      EXPECT_EQ(SaveGame::LastSaved()->TotalHighScore, c.totalAfter);
      EXPECT_EQ(*SaveGame::LastSaved()->HighScore.Find(H::Vesna), c.heroAfter);
    }
  }
}

TEST_F(ProgressTest, JsonRoundTripKeepsValuesAndKeyOrder) {
  // Tumbo completed Easy and Medium and scored 120.
  AppState::LevelCompleted(H::Tumbo, D::Easy);
  AppState::LevelCompleted(H::Tumbo, D::Medium);
  AppState::FreestyleGameOver(H::Tumbo, 120);
  // The score of 120 beats the fresh zeros and so triggers a save, which makes this last record
  // hold both completions as well as the score.
  const std::string json = SaveGame::LastSaved()->ToJson();
  EXPECT_NE(json.find(R"("TotalHighScore":120,)"), std::string::npos);
  EXPECT_NE(json.find(R"("HighScore":{"keys":[0,1,2,3,4],"values":[120,0,0,0,0]})"), std::string::npos);
  EXPECT_NE(json.find(R"("values":[{"keys":[0,1,2,3,4],"values":[true,true,false,false,false]},)"), std::string::npos);

  SaveState back = SaveState::FromJson(json);
  EXPECT_EQ(back, *SaveGame::LastSaved());
  // Comparing the text as well pins the key order and the exact format, not just the values.
  EXPECT_EQ(back.ToJson(), json);

  // A stored order other than ascending comes back as stored, and stays in
  // place when values change.
  const std::string shuffled =
      R"({"TotalHighScore":7,"HighScore":{"keys":[3,0,4],"values":[7,1,0]},"LevelCompleted":{"keys":[2,0],"values":[{"keys":[4,0],"values":[true,false]},{"keys":[],"values":[]}]}})";
  AppState::SetState(SaveState::FromJson(shuffled));
  EXPECT_EQ(SaveState(AppState::totalHighScore, AppState::highScore, AppState::levelCompleted).ToJson(), shuffled);
  EXPECT_TRUE(AppState::IsCompleted(H::Oskel, D::Freestyle));
  EXPECT_FALSE(AppState::IsCompleted(H::Kirra, D::Easy)) << "a missing entry reads as not completed";
  EXPECT_EQ(AppState::HighScoreOf(H::Kirra), 0);

  // Init fills the live maps: existing keys keep their places, missing ones follow.
  AppState::Init();
  std::vector<H> order;
  for (const auto& [hero, score] : AppState::highScore) order.push_back(hero);
  // The stored keys 3,0,4 stay in front, and the missing 1 and 2 are appended in ascending order.
  EXPECT_EQ(order, (std::vector<H>{H::Vesna, H::Tumbo, H::Lidka, H::Kirra, H::Oskel}));
  // Init keeps the places but not the values: the stored 7 is back to 0, and the completed
  // Freestyle below is cleared too.
  EXPECT_EQ(AppState::HighScoreOf(H::Vesna), 0);
  EXPECT_FALSE(AppState::IsCompleted(H::Oskel, D::Freestyle));
}

TEST_F(ProgressTest, MalformedStoredProgressIsRefusedWithItsMessage) {
  // The number cases sit outside the 32-bit range, whose top is 2147483647. The largest,
  // 18446744073709551615, has all 64 bits set and would turn into -1 if it were simply narrowed.
  struct Case {
    const char* json;
    const char* message;  // exact text, or empty when only the kind matters
    // Chooses the expected exception type: std::invalid_argument for a repeated key,
    // std::runtime_error for the other errors.
    bool duplicate;
  } cases[] = {
      {R"({"TotalHighScore":0,"HighScore":{"keys":[0,1,2,3,4],"values":[0,0,0,0]}})",
       "There are 5 keys and 4 values after deserialization. Make sure that both key and value types are serializable.",
       false},
      {R"({"LevelCompleted":{"keys":[0],"values":[{"keys":[0,1],"values":[true]}]}})",
       "There are 2 keys and 1 values after deserialization. Make sure that both key and value types are serializable.",
       false},
      {R"({"HighScore":{"keys":[1,1],"values":[3,4]}})", "An item with the same key has already been added. Key: Kirra",
       true},
      {R"({"HighScore":{"keys":[9],"values":[3]}})", "", false},
      {R"({"HighScore":{"keys":[0],"values":[true]}})", "", false},
      {R"({"TotalHighScore":"many"})", "", false},
      {R"({"TotalHighScore":5000000000})", "", false},
      // Unsigned values above the range must not wrap round into negative scores.
      {R"({"TotalHighScore":18446744073709551615})", "field TotalHighScore must be a 32-bit whole number", false},
      {R"({"HighScore":{"keys":[0],"values":[18446744073709551615]}})", "", false},
      {R"([1,2])", "", false},
      {R"({"TotalHighScore":)", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // The two handlers cannot shadow each other, as std::invalid_argument derives from
    // std::logic_error and not from std::runtime_error. An exception of another standard type
    // escapes the loop and fails the test.
    try {
      SaveState::FromJson(c.json);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_TRUE(c.duplicate) << e.what();
      EXPECT_EQ(std::string(e.what()), c.message);
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(c.duplicate) << e.what();
      if (*c.message) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    }
  }
}

TEST_F(ProgressTest, SetStateReplacesTheProgress) {
  SaveState loaded;
  loaded.TotalHighScore = 33;
  loaded.HighScore[H::Lidka] = 33;
  loaded.LevelCompleted[H::Lidka][D::Hard] = true;
  AppState::SetState(loaded);
  EXPECT_EQ(AppState::totalHighScore, 33);
  // SetUp had filled in five heroes, so a size of 1 shows that loading replaces the map and does
  // not merge into it.
  EXPECT_EQ(AppState::highScore.size(), 1u);
  EXPECT_EQ(AppState::HighScoreOf(H::Lidka), 33);
  EXPECT_TRUE(AppState::IsCompleted(H::Lidka, D::Hard));
  EXPECT_FALSE(AppState::IsCompleted(H::Tumbo, D::Easy));
}

TEST_F(ProgressTest, IsMobileOnlyOnPhones) {
  struct Case {
    RuntimePlatform platform;
    bool mobile;
  } cases[] = {{RuntimePlatform::Android, true},
               {RuntimePlatform::IPhone, true},
               {RuntimePlatform::WebGL, false},
               {RuntimePlatform::Desktop, false}};
  for (const auto& c : cases) {
    Application::SetPlatform(c.platform);
    EXPECT_EQ(AppState::IsMobile(), c.mobile) << RuntimePlatformName(c.platform);
  }
  // The platform is global and SetUp does not touch it, so it is put back for later tests. The
  // loop uses EXPECT, which lets a failing case still reach this line.
  Application::SetPlatform(RuntimePlatform::Desktop);
}

}  // namespace
}  // namespace hopsa::test
