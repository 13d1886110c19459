#include "game/level/InputAlert.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "game/level/LevelLabel.h"
#include "game/level/Machine.h"

namespace hopsa {

void InputAlert::Awake() {
  Instance = this;
  if (!text) text = gameObject().GetComponent<Text>();
}

void InputAlert::Start() { SetTransparent(); }

void InputAlert::SetTransparent() { level_label::Hide(text.get()); }

void InputAlert::SetVisible() { level_label::Show(text.get()); }

void InputAlert::Show() {
  SetVisible();
  Text* t = text.get();
  if (!t) return;
  if (fade_) fade_->Kill();
  fade_ = Tweens::Handle(Tweens::Fade(*t, 0, Machine::CurrentTick()).SetDelay(2));
}

}  // namespace hopsa
