// The level's one way to the shell: a level run reports its end, with the hero
// and difficulty it ran, to whatever host is installed, and reads the best
// score from it; without a hero it reports nothing and says so.
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "game/level/LevelHost.h"
#include "game/level/Score.h"
#include "game/shell/AppState.h"

namespace hopsa::test {
namespace {

class LevelHostTest : public LevelFixture {
 public:
  struct Report {
    std::string what;
    HeroName hero;
    LevelDifficulty difficulty;
    int32_t score = 0;
    double t = 0;
  };
  std::vector<Report> reports;

  // Replaces the shell's handlers that the level's layout installed; the
  // level has not started yet, so it reads its best score here too: 40 plus
  // the hero's number.
  void HostRecording() {
    reports.clear();
    LevelHost::highScoreOf = [](HeroName h) { return 40 + static_cast<int32_t>(h); };
    LevelHost::levelCompleted = [this](HeroName h, LevelDifficulty d) {
      reports.push_back({"completed", h, d, 0, Time::time});
    };
    LevelHost::freestyleGameOver = [this](HeroName h, LevelDifficulty d, int32_t score) {
      reports.push_back({"gameover", h, d, score, Time::time});
    };
    LevelHost::startLevelSelect = [this] { reports.push_back({"levelSelect", {}, {}, 0, Time::time}); };
  }
  void TearDown() override {
    LevelHost::Clear();  // the recording handlers hold this fixture
    LevelFixture::TearDown();
  }
};

TEST_F(LevelHostTest, ALevelReportsItsEndWithTheHeroAndDifficultyItRan) {
  // Won by the perfect player.
  StartLevel(MakeLevel(HeroName::Oskel, LevelDifficulty::Hard, 2));
  HostRecording();
  AddAutoPlayer();
  RunUntil(40.0);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].what, "completed");
  EXPECT_EQ(reports[0].hero, HeroName::Oskel);
  EXPECT_EQ(reports[0].difficulty, LevelDifficulty::Hard);
  ASSERT_EQ(Events("completed").size(), 1u);
  EXPECT_EQ(reports[0].t, Events("completed")[0]["t"].get<double>());
  EXPECT_EQ(reports[1].what, "levelSelect");
  EXPECT_EQ(reports[1].t, reports[0].t + 1.0);
  // The shell heard nothing but through the host.
  EXPECT_FALSE(AppState::IsCompleted(HeroName::Oskel, LevelDifficulty::Hard));
  EXPECT_EQ(Events("scene").size(), 1u) << "only the level's own load: the way back is the host's";

  // Lost in Freestyle: the score of the run, and the host's best score shown.
  Restart();
  StartLevel(MakeLevel(HeroName::Vesna, LevelDifficulty::Freestyle, 3));
  HostRecording();
  backend->StepFrame();
  EXPECT_EQ(Score::Instance->top->text, "top: 43");
  while (reports.empty() && Time::time < 40) backend->StepFrame();  // nobody plays: three misses
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].what, "gameover");
  EXPECT_EQ(reports[0].hero, HeroName::Vesna);
  EXPECT_EQ(reports[0].difficulty, LevelDifficulty::Freestyle);
  EXPECT_GT(reports[0].score, 0);
  EXPECT_EQ(reports[0].score, Score::score);
  RunUntil(reports[0].t + 1.5);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].what, "levelSelect");
  EXPECT_EQ(AppState::HighScoreOf(HeroName::Vesna), 0);
}

TEST_F(LevelHostTest, WithoutAHeroNothingIsReportedAndTheFaultIsLogged) {
  HostRecording();
  LogCapture log;
  Level& level = GameObject::Create("Level").AddComponent<Level>();
  GameObject::Create("Score").AddComponent<Score>();
  level.Completed();
  level.GameOver();
  EXPECT_TRUE(log.Has(LogLevel::Error, "Level.Completed: no level is running"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "Score.FreestyleGameOver: no level is running"));
  backend->RunUntil(Time::time + 2);
  ASSERT_EQ(reports.size(), 2u) << "only the two ways back";
  EXPECT_EQ(reports[0].what, "levelSelect");
  EXPECT_EQ(reports[1].what, "levelSelect");
}

}  // namespace
}  // namespace hopsa::test
