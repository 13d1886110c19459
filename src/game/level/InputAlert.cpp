/*
 * Shows the refused-input alert at full alpha, then leaves two delayed fades to hide its text and
 * picture. The fade handles are kept between calls so that a repeated Show can cancel what the
 * previous one started.
 */
#include "game/level/InputAlert.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "game/level/LevelLabel.h"
#include "game/level/Machine.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

void InputAlert::Awake() {
  Instance = this;
  if (!text) text = gameObject().GetComponent<Text>();
}

void InputAlert::Start() { SetTransparent(); }

void InputAlert::SetTransparent() {
  level_label::Hide(text.get());
  if (Image* p = picture.get()) p->color.a = 0;
}

void InputAlert::SetVisible() {
  level_label::Show(text.get());
  if (Image* p = picture.get()) p->color.a = 1;
}

void InputAlert::Show() {
  SetVisible();
  Text* t = text.get();
  if (!t) return;
  // A fade left from the last showing would go on lowering the alpha during the new two seconds,
  // so it is killed first.
  if (fade_) fade_->Kill();
  fade_ = Tweens::Handle(Tweens::Fade(*t, 0, Machine::CurrentTick()).SetDelay(2));
  if (Image* p = picture.get()) {
    if (pictureFade_) pictureFade_->Kill();
    pictureFade_ = Tweens::Handle(Tweens::Fade(*p, 0, Machine::CurrentTick()).SetDelay(2));
  }
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayRefused();
}

}  // namespace hopsa
