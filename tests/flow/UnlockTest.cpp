// Which difficulty buttons of the hero cards are open for a given progress.
#include <optional>
#include <set>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "flow/FlowFixture.h"
#include "game/shell/AppController.h"
#include "game/shell/Character.h"
#include "game/shell/LevelSelect.h"

namespace hopsa::test {
namespace {

using H = HeroName;
using D = LevelDifficulty;
using Level = std::pair<H, D>;

// Each test writes a progress into AppState, enters Level Select and reads which buttons the cards
// then offer. The order matters: Home is entered in SetUp so that the controller's first creation,
// which starts the progress, is over before a test fills it in. The progress is shared static
// state, so tests that run through several cases call AppState::Init before each. Cards belong to
// the scene entered last, and the helpers look them up anew on every call.
class UnlockTest : public FlowTest {
 protected:
  // The home scene starts the progress (the controller's first creation).
  void SetUp() override {
    FlowTest::SetUp();
    Enter("Home");
  }
  // Only adds entries and clears none. It writes straight into the map, so it can also make states
  // out of playing order, such as Freestyle done with Easy still open to do.
  static void Complete(const std::set<Level>& done) {
    for (auto [h, d] : done) AppState::levelCompleted[h][d] = true;
  }
  static Character& Card(H hero) {
    std::vector<Character*> cards;
    World::Get().FindObjectsOfType(cards);
    for (auto* c : cards)
      if (c->heroName == hero) return *c;
    // Throwing names the missing hero in the failure and lets callers chain on the reference
    // without a null check.
    throw std::runtime_error("no card for " + EnumName(hero));
  }
  // Checks every button of every card: open ones are interactable without a
  // padlock, the others locked with the padlock showing.
  static void ExpectOpen(const std::set<Level>& open) {
    // Goes through all 25 buttons, so a button opened by mistake fails as well as one left shut.
    // The casts rely on both enums running from 0 to 4, and ButtonAt takes the difficulty's value
    // as its index.
    for (int h = 0; h < 5; ++h)
      for (int d = 0; d < 5; ++d) {
        const Level level{static_cast<H>(h), static_cast<D>(d)};
        const bool expected = open.count(level) != 0;
        SCOPED_TRACE(EnumName(level.first) + " " + EnumName(level.second));
        Button* b = Card(level.first).ButtonAt(d);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->interactable, expected);
        GameObject* padlock = b->gameObject().FindChild(Character::kLockedChild);
        ASSERT_NE(padlock, nullptr);
        EXPECT_EQ(padlock->activeSelf(), !expected);
      }
  }
};

TEST_F(UnlockTest, CardsOpenTheButtonsTheProgressAllows) {
  struct Case {
    const char* name;
    std::set<Level> done, open;
  };
  // A completed level opens the hero's next difficulty, and a completed Easy also opens the next
  // hero's Easy. In the last row Vesna's Easy gives her Medium and Lidka's Easy, and Lidka's Easy
  // gives her Medium. Vesna's own Easy stays locked although it is done, because the hero before
  // her has no Easy completed.
  const Case cases[] = {
      {"fresh", {}, {{H::Tumbo, D::Easy}}},
      {"Tumbo Easy", {{H::Tumbo, D::Easy}}, {{H::Tumbo, D::Easy}, {H::Tumbo, D::Medium}, {H::Kirra, D::Easy}}},
      {"Tumbo up to Nightmare",
       {{H::Tumbo, D::Easy}, {H::Tumbo, D::Medium}, {H::Tumbo, D::Hard}, {H::Tumbo, D::Nightmare}},
       {{H::Tumbo, D::Easy}, {H::Tumbo, D::Medium}, {H::Tumbo, D::Hard}, {H::Tumbo, D::Nightmare},
        {H::Tumbo, D::Freestyle}, {H::Kirra, D::Easy}}},
      {"Freestyle opens nothing", {{H::Tumbo, D::Freestyle}}, {{H::Tumbo, D::Easy}}},
      {"Vesna and Lidka Easy: Lidka is the last hero",
       {{H::Vesna, D::Easy}, {H::Lidka, D::Easy}},
       {{H::Tumbo, D::Easy}, {H::Vesna, D::Medium}, {H::Lidka, D::Easy}, {H::Lidka, D::Medium}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Complete only adds, so the row before has to be wiped first.
    AppState::Init();
    Complete(c.done);
    Enter("Level Select");
    ExpectOpen(c.open);
  }
}

// Completed levels show a tick; the focus lands on what the last run opened,
// else on the level just played, else on the first open button.
TEST_F(UnlockTest, CompletedLevelsAreMarkedAndTheFocusFollowsTheLastRun) {
  struct Case {
    const char* name;
    std::set<Level> done;
    // The first is set when the last run completed a level for the first time and is empty after a
    // replay or a loss; the second is the level that was played.
    std::optional<Level> firstCompletion, played;
    Level focus;
  };
  // In the fourth row Kirra's Medium is not done, but her completed Easy keeps it open, so it can
  // take the focus. In the last row Oskel's Hard is locked, and the focus falls back to Tumbo's
  // Easy.
  const Case cases[] = {
      {"fresh", {}, std::nullopt, std::nullopt, {H::Tumbo, D::Easy}},
      {"Tumbo Easy just completed: its Medium", {{H::Tumbo, D::Easy}}, Level{H::Tumbo, D::Easy},
       Level{H::Tumbo, D::Easy}, {H::Tumbo, D::Medium}},
      {"Kirra Nightmare just completed: her Freestyle",
       {{H::Tumbo, D::Easy}, {H::Kirra, D::Easy}, {H::Kirra, D::Medium}, {H::Kirra, D::Hard}, {H::Kirra, D::Nightmare}},
       Level{H::Kirra, D::Nightmare}, Level{H::Kirra, D::Nightmare}, {H::Kirra, D::Freestyle}},
      {"replayed or lost: the level just played", {{H::Tumbo, D::Easy}, {H::Kirra, D::Easy}}, std::nullopt,
       Level{H::Kirra, D::Medium}, {H::Kirra, D::Medium}},
      {"played a level that is locked now: the first open one", {}, std::nullopt, Level{H::Oskel, D::Hard},
       {H::Tumbo, D::Easy}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppState::Init();
    Complete(c.done);
    AppState::lastFirstCompletion = c.firstCompletion;
    // Emptied for rows without a played level, which would otherwise see the one from the row
    // before.
    AppState::levelSO.reset();
    if (c.played) AppState::levelSO = LevelSO{c.played->first, c.played->second, 1, 1.0f, 4, 1.0f};
    Enter("Level Select");
    EXPECT_EQ(EventSystem::selected(), Card(c.focus.first).ButtonAt(static_cast<int>(c.focus.second)));
    for (int h = 0; h < 5; ++h)
      for (int d = 0; d < 5; ++d) {
        GameObject* tick = Card(static_cast<H>(h)).ButtonAt(d)->gameObject().FindChild(Character::kCompletedChild);
        ASSERT_NE(tick, nullptr);
        EXPECT_EQ(tick->activeSelf(), c.done.count({static_cast<H>(h), static_cast<D>(d)}) != 0)
            << EnumName(static_cast<H>(h)) << " " << EnumName(static_cast<D>(d));
      }
  }
  // Both are statics that outlive the test body, so they are emptied again here.
  AppState::lastFirstCompletion.reset();
  AppState::levelSO.reset();
}

TEST_F(UnlockTest, ProgressWithoutSomeHeroesReadsAsNothingDone) {
  SerDictNameInt scores;
  SerDictNameSerDictDifficultyBool completed;
  completed[H::Tumbo][D::Easy] = true;  // Kirra to Lidka, and Tumbo's other levels, absent
  AppState::SetState(SaveState(0, scores, completed));
  // Missing entries must count as not completed, so the open buttons are the same as for a full
  // table with only Tumbo's Easy done.
  Enter("Level Select");
  ExpectOpen({{H::Tumbo, D::Easy}, {H::Tumbo, D::Medium}, {H::Kirra, D::Easy}});
}

TEST_F(UnlockTest, UnlockAllOpensEverythingUntilTheScreenIsEnteredAgain) {
  Complete({{H::Tumbo, D::Easy}});
  Enter("Level Select");
  World::Get().FindObjectOfType<LevelSelect>()->UnlockAll();
  std::set<Level> all;
  for (int h = 0; h < 5; ++h)
    for (int d = 0; d < 5; ++d) all.insert({static_cast<H>(h), static_cast<D>(d)});
  ExpectOpen(all);
  EXPECT_FALSE(AppState::IsCompleted(H::Kirra, D::Easy));  // the progress is unchanged
  // UnlockAll touches the buttons and not the progress, so a newly built screen goes back to what
  // the progress allows.
  Enter("Level Select");
  ExpectOpen({{H::Tumbo, D::Easy}, {H::Tumbo, D::Medium}, {H::Kirra, D::Easy}});
}

TEST_F(UnlockTest, DevelopmentBuildsOpenEverythingWithF1) {
  for (bool development : {false, true}) {
    SCOPED_TRACE(development ? "development" : "release");
    Application::SetDevelopmentBuild(development);
    Enter("Level Select");
    Press(Key::F1);
    // Lidka's Freestyle is locked with no progress, so it can only be open here because of F1.
    EXPECT_EQ(Card(H::Lidka).ButtonAt(4)->interactable, development);
  }
}

TEST_F(UnlockTest, ArrowKeysMoveTheFocusOnlyBetweenOpenButtons) {
  Complete({{H::Tumbo, D::Easy}});
  Enter("Level Select");
  EXPECT_EQ(EventSystem::selected(), Card(H::Tumbo).ButtonAt(0));
  Press(Key::Right);
  EXPECT_EQ(EventSystem::selected(), Card(H::Tumbo).ButtonAt(1));
  Press(Key::Right);  // Kirra's Medium is locked; her Easy is next
  EXPECT_EQ(EventSystem::selected(), Card(H::Kirra).ButtonAt(0));
  // Enter acts on the focused button, so the level started confirms where the two arrow presses
  // led.
  Press(Key::Return);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
  EXPECT_EQ(AppState::levelSO->heroName, H::Kirra);
  EXPECT_EQ(AppState::levelSO->difficulty, D::Easy);
}

TEST_F(UnlockTest, ProgressSurvivesTheControllerCopiesOfLaterScenes) {
  // A value that a newly started progress would not contain, which tells kept progress from one
  // begun again.
  Complete({{H::Oskel, D::Hard}});
  for (const char* scene : {"Level Select", "Home", "Level", "Home"}) Enter(scene);
  EXPECT_TRUE(AppState::IsCompleted(H::Oskel, D::Hard));
}

}  // namespace
}  // namespace hopsa::test
