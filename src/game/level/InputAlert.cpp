#include "game/level/InputAlert.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "game/level/Level.h"
#include "game/level/Machine.h"

namespace hopsa {

void InputAlert::Awake() {
  Instance = this;
  if (!text) text = gameObject().GetComponent<Text>();
}

void InputAlert::Start() { SetTransparent(); }

void InputAlert::SetTransparent() {
  if (Text* t = text.get()) t->color.a = 0;
}

void InputAlert::SetVisible() {
  Text* t = text.get();
  if (!t) return;
  Level* level = Level::Instance.get();
  if (level && level->IsNightmare()) t->color = Color::White();
  t->color.a = 1;
}

void InputAlert::Show() {
  SetVisible();
  Text* t = text.get();
  if (!t) return;
  Machine* m = Machine::Instance.get();
  Tweens::Fade(*t, 0, m ? m->TimePerMachineTick() : 0.25f).SetDelay(2);
}

}  // namespace hopsa
