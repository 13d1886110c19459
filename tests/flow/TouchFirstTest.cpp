// The hints and the spoken help follow the input the player uses, whatever
// the platform: a tap shows the touch hints and the touch help, a key the
// keyboard's, and they keep until the other kind is used.
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "flow/FlowFixture.h"
#include "game/level/LevelSO.h"

namespace hopsa::test {
namespace {

class TouchFirst : public FlowTest {
 protected:
  // Which of the home screen's two hints shows ("keys", "touch", or both/none).
  static std::string HomeHint() {
    const bool keys = Named("KeyboardHint")->activeInHierarchy();
    const bool touch = Named("TouchHint")->activeInHierarchy();
    return keys == touch ? "both or none" : keys ? "keys" : "touch";
  }
  static std::string TutorialPictures() {
    const Sprite* left = Named("TutorialLeft")->GetComponent<SpriteRenderer>()->sprite;
    const Sprite* right = Named("TutorialRight")->GetComponent<SpriteRenderer>()->sprite;
    return (left ? left->name : "none") + " " + (right ? right->name : "none");
  }
  void TapAt(Vec2 p) {
    backend.Tap(Time::timeAsDouble, p);
    backend.StepFrames(3);
  }
  std::vector<std::string> Speech() const {
    std::vector<std::string> out;
    for (const auto& p : const_cast<HeadlessBackend&>(backend).plays())
      if (p.source == "speech") out.push_back(p.clip);
    return out;
  }
  static constexpr Vec2 kBlank{300, 470};  // the rainbow's foot: no control there
};

TEST_F(TouchFirst, OnTheDesktopATapTurnsTheHomeHintToTouchAndAKeyTurnsItBack) {
  Enter("Home");
  EXPECT_EQ(HomeHint(), "keys");
  TapAt(kBlank);
  EXPECT_EQ(HomeHint(), "touch");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");  // the tap pressed nothing
  ClickAt(kBlank);
  EXPECT_EQ(HomeHint(), "touch") << "a mouse is not a key";
  Press(Key::Left);
  EXPECT_EQ(HomeHint(), "keys");
  // A home screen entered again after a tap starts with the touch hint.
  TapAt(kBlank);
  Enter("Level Select");
  Enter("Home");
  EXPECT_EQ(HomeHint(), "touch");
}

TEST_F(TouchFirst, ATabletsBrowserShowsTheTouchHintBeforeItsFirstTap) {
  Application::SetPlatform(RuntimePlatform::WebGL);
  Input::SetPrimaryPointerCoarse(true);
  Enter("Home");
  EXPECT_EQ(HomeHint(), "touch");
  Press(Key::Return);  // a keyboard on the tablet: the keyboard's hint from now on
  ASSERT_TRUE(RunUntilScene("Level Select", 2));
  Enter("Home");
  EXPECT_EQ(HomeHint(), "keys");
  Application::SetPlatform(RuntimePlatform::Desktop);
}

// A desktop touch screen's player taps in Home and then plays the first
// level: the help names the areas to tap, the tutorial shows fingers; a key
// pressed mid-level turns the pictures into keys at once.
TEST_F(TouchFirst, TheFirstLevelsHelpAndTutorialFollowTheTap) {
  Enter("Home");
  TapAt(kBlank);
  AppState::levelSO = LevelSO{HeroName::Tumbo, LevelDifficulty::Easy, 3, 1.0f, 4, 1.0f};
  Enter("Level");
  EXPECT_EQ(Speech(), std::vector<std::string>{"HelpMobile"});
  EXPECT_EQ(TutorialPictures(), "TutorialTouchLeft TutorialTouchRight");
  Press(Key::Space);
  EXPECT_EQ(TutorialPictures(), "TutorialLeft TutorialRight");
  TapAt({1000, 400});  // the low area
  EXPECT_EQ(TutorialPictures(), "TutorialTouchLeft TutorialTouchRight");

  // The keyboard player hears the keyboard's help.
  backend.plays().clear();
  Press(Key::Left);
  Enter("Level");
  EXPECT_EQ(Speech(), std::vector<std::string>{"HelpDesktop"});
  EXPECT_EQ(TutorialPictures(), "TutorialLeft TutorialRight");
}

}  // namespace
}  // namespace hopsa::test
