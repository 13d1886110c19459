/*
 * Each frame turns the controller's two directions into a shift of the figure and its action into
 * a brief enlargement, then prints what it read. The controller, label and how-to references are
 * each tested before use; without a controller the whole frame step is skipped.
 */
#include "input_kit/InputKitDemoHero.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/ui/UIElement.h"
#include "input_kit/GameController.h"
#include "input_kit/HowTo.h"

namespace hopsa::input_kit {
namespace {
const char* DirectionName(GameController::Direction d) {
  switch (d) {
    case GameController::Direction::None: return "None";
    case GameController::Direction::Left: return "Left";
    case GameController::Direction::Right: return "Right";
    case GameController::Direction::Up: return "Up";
    case GameController::Direction::Down: return "Down";
  }
  return "?";
}
}  // namespace

void InputKitDemoHero::Start() {
  if (HowTo* h = howTo.get()) h->PlayScene(Application::isMobilePlatform());
}

void InputKitDemoHero::Update() {
  GameController* c = controller.get();
  if (!c) return;
  Vec3& p = transform().localPosition;
  const float step = speed * Time::deltaTime;
  // The axes are handled separately, so a diagonal moves a full step on both. At speed 3 and a
  // 0.02 s frame the step is 0.06 units.
  if (c->horizontal == GameController::Direction::Left) p.x -= step;
  if (c->horizontal == GameController::Direction::Right) p.x += step;
  if (c->vertical == GameController::Direction::Up) p.y += step;
  if (c->vertical == GameController::Direction::Down) p.y -= step;
  // A held button cannot restart the 0.3 s countdown while it runs; once it ends, the figure has
  // normal size for a frame before the next jump.
  if (c->action == GameController::Action::Press && jump_ <= 0) jump_ = 0.3f;
  if (jump_ > 0) jump_ -= Time::deltaTime;
  transform().localScale = jump_ > 0 ? Vec3{1.2f, 1.2f, 1} : Vec3{1, 1, 1};
  if (Text* t = label.get())
    t->text = std::string("horizontal: ") + DirectionName(c->horizontal) + "   vertical: " + DirectionName(c->vertical) +
              "   action: " + (c->action == GameController::Action::Press ? "Press" : "Release");
}

}  // namespace hopsa::input_kit
