#include "game/level/Countdown.h"

#include "engine/Tween.h"
#include "game/level/LevelLabel.h"
#include "game/level/Machine.h"

namespace hopsa {

void Countdown::Awake() {
  Instance = this;
  if (!text)
    if (GameObject* g = textGO.get()) text = g->GetComponent<Text>();
}

void Countdown::Start() { SetTransparent(); }

void Countdown::SetTransparent() { level_label::Hide(text.get()); }

void Countdown::SetVisible() { level_label::Show(text.get()); }

void Countdown::Deactivate() {
  if (GameObject* g = textGO.get()) g->SetActive(false);
}

void Countdown::Tick(int value, bool last) {
  Text* t = text.get();
  if (!t) return;
  t->text = std::to_string(value);
  SetVisible();
  Tween& fade = Tweens::Fade(*t, 0, Machine::CurrentTick());
  // The text sits on a child object, so its fade is not tied to this component.
  if (last)
    fade.OnComplete(*this, [this] { Deactivate(); });
}

}  // namespace hopsa
