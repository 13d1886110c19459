#include "engine/GameObject.h"
#include "flow/FlowFixture.h"
#include "game/shell/AppController.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "template/presentation/Transition.h"

namespace hopsa::test {

// The menu controls make their scene moves also in a scene that has lost its
// application controller: the moves need no controller instance.
TEST_F(FlowTest, MenuControlsMoveBetweenScenesWithoutAController) {
  struct Case {
    const char* scene;
    Key key;
    const char* next;
  };
  const Case cases[] = {
      {"Home", Key::Return, "Level Select"},   // the play control
      {"Level Select", Key::Return, "Level"},  // the focused hero card
      {"Level Select", Key::Escape, "Home"},   // the home button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " -> " + c.next);
    Enter(c.scene);
    ASSERT_TRUE(AppController::Instance);
    Destroy(AppController::Instance->gameObject());
    backend.StepFrame();
    ASSERT_FALSE(AppController::Instance);
    Press(c.key);
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.next);
    EXPECT_FALSE(log.Contains("No AppController")) << log.All();
  }
}

}  // namespace hopsa::test

namespace hopsa::test {

// Every scene of the game has the template's full-screen fade: clear at the
// start, over the whole screen, and it darkens it when asked.
TEST_F(FlowTest, EveryGameSceneHasAClearFullScreenTransition) {
  for (const char* scene : {"Home", "Level Select", "Level"}) {
    SCOPED_TRACE(scene);
    Enter(scene);
    std::vector<Transition*> transitions;
    World::Get().FindObjectsOfType(transitions);
    ASSERT_EQ(transitions.size(), 1u);
    Image* overlay = transitions[0]->gameObject().GetComponentInChildren<Image>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->color.a, 0.0f);
    const Rect r = overlay->rect().ScreenRect(), screen = Canvas::ScreenRect();
    EXPECT_EQ(r.w, screen.w);
    EXPECT_EQ(r.h, screen.h);
    transitions[0]->Fade(Transition::Type::FADE_IN, false);
    backend.StepFrames(25);
    EXPECT_EQ(overlay->color.a, 1.0f);
    EXPECT_FALSE(log.Contains("Transition object is not exist")) << log.All();
  }
}

}  // namespace hopsa::test
