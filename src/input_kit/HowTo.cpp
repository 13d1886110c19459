#include "input_kit/HowTo.h"

#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "input_kit/GameController.h"

namespace hopsa::input_kit {

const char* HowTo::StateFor(Scene s, bool mobile) {
  switch (s) {
    case Scene::Overland: return mobile ? "TouchOverland" : "KeyboardOverland";
    case Scene::Water: return mobile ? "TouchWater" : "KeyboardWater";
    case Scene::Disabled: break;
  }
  return "";
}

void HowTo::Start() {
  // The end of a how-to state is the animation's end event.
  if (auto* a = gameObject().GetComponent<Animator>())
    a->onStateEnd = [ref = Ref<HowTo>(this)](const std::string&) {
      if (ref) ref->HowToFinished();
    };
}

void HowTo::PlayScene(bool mobile) {
  if (scene == Scene::Disabled) {
    HowToFinished();
    return;
  }
  const char* state = StateFor(scene, mobile);
  auto* a = gameObject().GetComponent<Animator>();
  if (!a || !a->HasState(state)) {
    // Without its animation the how-to could never end: hand over at once.
    Log::Warning(std::string("HowTo has no animation state ") + state);
    HowToFinished();
    return;
  }
  a->Play(state);
}

void HowTo::HowToFinished() {
  if (auto* controller = World::Get().FindObjectOfType<GameController>()) controller->active = true;
  Destroy(gameObject());
}

}  // namespace hopsa::input_kit
