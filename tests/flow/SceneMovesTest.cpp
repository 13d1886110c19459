#include "engine/GameObject.h"
#include "flow/FlowFixture.h"
#include "game/shell/AppController.h"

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
