/*
 * Both handlers share one bounds-checked step to a neighbouring scene: with three scenes, +1 from
 * index 2 gives 3 and loads nothing.
 */
#include "template/portal/TestButton.h"

#include "engine/SceneManager.h"

namespace hopsa::game {

namespace {
void Step(int by) {
  const int target = SceneManager::ActiveSceneIndex() + by;
  if (target >= 0 && target < SceneManager::SceneCount()) SceneManager::LoadScene(target);
}
}  // namespace

void TestButton::ButtonNextHandler_Inspector() { Step(+1); }
void TestButton::ButtonBackHandler_Inspector() { Step(-1); }

}  // namespace hopsa::game
