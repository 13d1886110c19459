#include "game/level/Countdown.h"

#include "engine/Tween.h"
#include "game/level/Level.h"
#include "game/level/Machine.h"

namespace hopsa {

void Countdown::Awake() {
  Instance = this;
  if (!text)
    if (GameObject* g = textGO.get()) text = g->GetComponent<Text>();
}

void Countdown::Start() { SetTransparent(); }

void Countdown::SetTransparent() {
  if (Text* t = text.get()) t->color.a = 0;
}

void Countdown::SetVisible() {
  Text* t = text.get();
  if (!t) return;
  Level* level = Level::Instance.get();
  if (level && level->IsNightmare()) t->color = Color::White();
  t->color.a = 1;
}

void Countdown::Deactivate() {
  if (GameObject* g = textGO.get()) g->SetActive(false);
}

void Countdown::Tick(int value, bool last) {
  Text* t = text.get();
  if (!t) return;
  t->text = std::to_string(value);
  SetVisible();
  Machine* m = Machine::Instance.get();
  Tween& fade = Tweens::Fade(*t, 0, m ? m->TimePerMachineTick() : 0.25f);
  // The text sits on a child object, so its fade is not tied to this component.
  if (last)
    fade.OnComplete([self = Ref<Countdown>(this)] {
      if (self) self->Deactivate();
    });
}

}  // namespace hopsa
