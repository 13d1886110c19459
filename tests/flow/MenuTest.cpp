// The application controller, the home and level-select menus and their
// keyboard, mouse and platform behaviour, in the game's own scenes.
#include <functional>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Selectable.h"
#include "flow/FlowFixture.h"
#include "game/shell/AppController.h"
#include "game/sound/AudioPlayer.h"
#include "game/shell/Character.h"
#include "game/shell/HomeController.h"
#include "game/shell/MobileActivation.h"
#include "game/shell/WebGLActivation.h"

namespace hopsa::test {
namespace {

// Each test enters one of the game's scenes, acts on it with a key, a click or a direct call, and
// then reads what that left behind: the active scene, the focused control and the recorded sounds.
// The three helpers only search the live world and the list of plays, so their answers hold for
// the scene entered last. AppController::Instance, AppState and AudioPlayer are shared by the
// scenes and outlast a change of scene, which is why loops re-enter Home or clear the plays before
// each pass. The platform test alone builds bare objects instead of a scene.
int CountOf(const std::string& objectName) {
  int n = 0;
  for (auto& o : World::Get().objects())
    if (o->name == objectName && !o->IsDestroyed()) ++n;
  return n;
}

// Gives the first card with this hero, or nullptr when the current scene has none. The pointer
// belongs to that scene and has to be fetched again after the next one is entered.
Character* Card(HeroName hero) {
  std::vector<Character*> cards;
  World::Get().FindObjectsOfType(cards);
  for (auto* c : cards)
    if (c->heroName == hero) return c;
  return nullptr;
}

// Both names must match exactly. Older plays match too, so a test clears plays() first when the
// sound has to come from its own step.
bool Played(HeadlessBackend& b, const std::string& source, const std::string& clip) {
  for (auto& p : b.plays())
    if (p.source == source && p.clip == clip) return true;
  return false;
}

TEST_F(FlowTest, FirstAppControllerStaysAcrossScenesAndCopiesRemoveThemselves) {
  Enter("Home");
  AppController* first = AppController::Instance.get();
  ASSERT_NE(first, nullptr);
  // Home comes twice, so its scene is built again while the first controller lives. A count of 0
  // would mean the controller was lost, 2 that a copy stayed beside it.
  for (const char* scene : {"Level Select", "Home", "Level", "Home"}) {
    Enter(scene);
    EXPECT_EQ(AppController::Instance.get(), first) << scene;
    EXPECT_EQ(CountOf("AppController"), 1) << scene;
  }
}

struct Move {
  const char* name;
  std::function<void(AppController&)> call;
  const char* scene;
  // Whether music is playing as soon as the call returns, given that it was silent before.
  bool startsMusic;
};

TEST_F(FlowTest, EveryMoveStopsAllTweensWithoutCompletingThemThenLoadsItsScene) {
  const Move moves[] = {
      {"StartLevel", [](AppController& a) { a.StartLevel(); }, "Level", false},
      {"StartLevelSelect", [](AppController& a) { a.StartLevelSelect(); }, "Level Select", true},
      {"StartHome", [](AppController& a) { a.StartHome(); }, "Home", true},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    Enter("Home");
    // Silence first, so that music heard after the call can only have been started by it.
    AudioPlayer::Instance->StopMusic();
    bool completed = false;
    GameObject& target = GameObject::Create("Tweened");
    // The callback writes to a local of this pass, so the tween must be gone before the pass ends.
    // The count of 1 after a frame shows that it was still running when the move was made.
    Tweens::LocalMoveX(target, 5, 10).OnComplete([&] { completed = true; });
    backend.StepFrame();
    ASSERT_EQ(Tweens::Count(), 1u);

    m.call(*AppController::Instance);
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_FALSE(completed);
    EXPECT_EQ(AudioPlayer::Instance->musicAudioSource->isPlaying(), m.startsMusic);
    // Tweens and music must be settled when the call returns; the new scene is only looked for
    // after a frame.
    backend.StepFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), m.scene);
  }
}

TEST_F(FlowTest, EscapeOrTheHomeButtonLeadsHomeWithAClick) {
  for (const char* scene : {"Level Select", "Level"}) {
    for (bool useEscape : {true, false}) {
      SCOPED_TRACE(std::string(scene) + (useEscape ? " Escape" : " button"));
      Enter("Home");
      Enter(scene);
      // Without this, the click recorded in an earlier pass would satisfy the last check of the
      // next one.
      backend.plays().clear();
      if (useEscape) {
        Press(Key::Escape);
      } else {
        GameObject* home = World::Get().Find("HomeButton");
        ASSERT_NE(home, nullptr);
        ClickAt(CentreOf(*home->GetComponent<Button>()));
      }
      EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
      EXPECT_TRUE(Played(backend, "fx", "Click"));
    }
  }
}

TEST_F(FlowTest, EscapeOnTheHomeScreenStaysThere) {
  Enter("Home");
  // Entering Home is itself recorded as a load. The list is checked rather than the active name,
  // because loading Home again would leave that name the same.
  loaded.clear();
  Press(Key::Escape);
  EXPECT_TRUE(loaded.empty());
}

TEST_F(FlowTest, HomeStartsWithThePlayControlFocusedAndEnterOpensLevelSelect) {
  Enter("Home");
  ASSERT_TRUE(HomeController::Instance);
  Button* play = HomeController::Instance->button.get();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(EventSystem::selected(), play);
  Press(Key::Return);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level Select");
}

TEST_F(FlowTest, DisabledPlayControlIgnoresEnterUntilEnabledAgain) {
  Enter("Home");
  HomeController::Instance->SetButtonEnabled(false);
  Press(Key::Return);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
  // The second half shows that Enter works here, so the first result comes from the disabling
  // alone.
  HomeController::Instance->SetButtonEnabled(true);
  Press(Key::Return);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level Select");
}

TEST_F(FlowTest, LevelSelectFocusesTumbosEasyAndEnterStartsThatLevelWithAClick) {
  Enter("Level Select");
  Character* tumbo = Card(HeroName::Tumbo);
  ASSERT_NE(tumbo, nullptr);
  EXPECT_EQ(EventSystem::selected(), tumbo->ButtonAt(0));
  backend.plays().clear();
  Press(Key::Return);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
  // levelSO is optional and has to hold a value before the next two lines read it.
  ASSERT_TRUE(AppState::levelSO.has_value());
  EXPECT_EQ(AppState::levelSO->heroName, HeroName::Tumbo);
  EXPECT_EQ(AppState::levelSO->difficulty, LevelDifficulty::Easy);
  EXPECT_TRUE(Played(backend, "fx", "Click"));
}

TEST_F(FlowTest, ClickingAHeroPictureLetsTheHeroIntroduceItself) {
  Enter("Level Select");
  GameObject* picture = Card(HeroName::Vesna)->gameObject().FindChild("Picture");
  ASSERT_NE(picture, nullptr);
  ClickAt(CentreOf(*picture->GetComponent<Image>()));
  EXPECT_TRUE(Played(backend, "speech", "Presentation"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level Select");
}

TEST_F(FlowTest, ALockedButtonNeitherStartsALevelNorTakesTheFocus) {
  Enter("Level Select");
  Button* locked = Card(HeroName::Kirra)->ButtonAt(0);
  // With no progress only Tumbo's Easy is open, so Kirra's Easy must be locked for the click to
  // mean anything.
  ASSERT_FALSE(locked->interactable);
  ClickAt(CentreOf(*locked));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level Select");
  EXPECT_FALSE(AppState::levelSO.has_value());
  // Nothing to the right of Tumbo's Easy is open: the focus stays.
  Press(Key::Right);
  EXPECT_EQ(EventSystem::selected(), Card(HeroName::Tumbo)->ButtonAt(0));
}

TEST_F(FlowTest, PlatformSwitchesKeepTheirObjectOnlyWhereTheyApply) {
  struct Case {
    RuntimePlatform platform;
    bool mobileKept, webKept;
  };
  const Case cases[] = {{RuntimePlatform::Android, true, false},
                        {RuntimePlatform::IPhone, true, false},
                        {RuntimePlatform::WebGL, false, true},
                        {RuntimePlatform::Desktop, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(RuntimePlatformName(c.platform));
    World::Reset();
    // The platform is set before the components exist, so they see this row's value whenever they
    // read it. Desktop expects the same as WebGL: the web object stays and the mobile one goes.
    Application::SetPlatform(c.platform);
    GameObject& mobile = GameObject::Create("Mobile");
    mobile.AddComponent<MobileActivation>();
    GameObject& web = GameObject::Create("Web");
    web.AddComponent<WebGLActivation>();
    backend.StepFrame();
    EXPECT_EQ(mobile.activeSelf(), c.mobileKept);
    EXPECT_EQ(web.activeSelf(), c.webKept);
  }
}

}  // namespace
}  // namespace hopsa::test
