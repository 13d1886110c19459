#include "game/level/NightmareDarkness.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace hopsa {

void NightmareDarkness::Awake() {
  Instance = this;
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
}

void NightmareDarkness::Set(bool active) {
  gameObject().SetActive(active);
  if (!active) return;
  if (SpriteRenderer* s = spriteRenderer.get()) {
    s->color.a = 0;
    Tweens::Fade(*s, 0.95f, 4);
  }
}

}  // namespace hopsa
