#include "game/level/Fader.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace hopsa {

void Fader::Awake() {
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
}

void Fader::SetTransparent() {
  if (SpriteRenderer* s = spriteRenderer.get()) s->color.a = 0;
}

void Fader::FadeIn(float delay) {
  if (SpriteRenderer* s = spriteRenderer.get()) Tweens::Fade(*s, 1, 1).SetDelay(delay);
}

void Fader::SetTransparentAndFadeIn(float delay) {
  SetTransparent();
  FadeIn(delay);
}

void Fader::FadeOut() {
  if (SpriteRenderer* s = spriteRenderer.get())
    // The fade may outlive this component (the sprite can sit on another
    // object): the callback checks that the fader is still there.
    Tweens::Fade(*s, 0, 1).OnComplete(*this, [this] { Deactivate(); });
  else
    Deactivate();
}

void Fader::Deactivate() { gameObject().SetActive(false); }

}  // namespace hopsa
