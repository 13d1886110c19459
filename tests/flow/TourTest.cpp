// A whole visit as a child makes it, with the keyboard only: the intro (left
// to end, or skipped), the home screen, the hero cards, a level (won by the
// perfect player, or lost by not playing), back to the cards, and home.
#include "flow/FlowFixture.h"
#include "game/sound/AudioPlayer.h"
#include "game/shell/Character.h"
#include "engine/ui/Selectable.h"

namespace hopsa::test {
namespace {

class TourTest : public FlowTest, public ::testing::WithParamInterface<bool> {
 protected:
  static bool MusicPlays() {
    AudioPlayer* audio = AudioPlayer::Instance.get();
    return audio && audio->musicAudioSource && audio->musicAudioSource->isPlaying();
  }
};

TEST_P(TourTest, IntroHomeLevelSelectLevelAndBackHome) {
  const bool win = GetParam();
  GameOptions options;
  options.autoplay = win;
  std::string error;
  ASSERT_TRUE(ApplyGameOptions(options, error)) << error;

  SceneManager::LoadSceneNow(0);
  if (win) {
    ASSERT_TRUE(RunUntilScene("Home", 5));  // the jingle ends on its own
  } else {
    Press(Key::Space);  // skips the jingle
    ASSERT_TRUE(RunUntilScene("Home", 0.2));
  }
  EXPECT_TRUE(MusicPlays());                       // the menu music starts with the first home screen
  Press(Key::Return);                             // the focused play control
  ASSERT_TRUE(RunUntilScene("Level Select", 1));
  Press(Key::Return);                             // the focused button: Tumbo's Easy
  ASSERT_TRUE(RunUntilScene("Level", 1));
  EXPECT_FALSE(MusicPlays());
  ASSERT_TRUE(RunUntilScene("Level Select", 180)) << "the level never ended";
  EXPECT_TRUE(MusicPlays());
  // The cards show the progress of this very run.
  auto open = [](HeroName h, LevelDifficulty d) {
    std::vector<Character*> cards;
    World::Get().FindObjectsOfType(cards);
    for (auto* c : cards)
      if (c->heroName == h) return c->ButtonAt(static_cast<int>(d))->interactable;
    return false;
  };
  EXPECT_TRUE(open(HeroName::Tumbo, LevelDifficulty::Easy));
  EXPECT_EQ(open(HeroName::Tumbo, LevelDifficulty::Medium), win);
  EXPECT_EQ(open(HeroName::Kirra, LevelDifficulty::Easy), win);
  EXPECT_FALSE(open(HeroName::Tumbo, LevelDifficulty::Hard));
  // The focus waits on the level the win opened, or on the one just lost.
  std::vector<Character*> cards;
  World::Get().FindObjectsOfType(cards);
  for (auto* c : cards)
    if (c->heroName == HeroName::Tumbo)
      EXPECT_EQ(EventSystem::selected(), c->ButtonAt(win ? 1 : 0));
  Press(Key::Escape);
  ASSERT_TRUE(RunUntilScene("Home", 1));

  EXPECT_EQ(loaded, (std::vector<std::string>{"Intro", "Home", "Level Select", "Level", "Level Select", "Home"}));
  EXPECT_FALSE(log.Contains("Exception"));
}

INSTANTIATE_TEST_SUITE_P(WonOrLost, TourTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Won" : "Lost"; });

}  // namespace
}  // namespace hopsa::test
