#include "game/level/NightmareDarkness.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"

namespace hopsa {

void NightmareDarkness::Awake() {
  // The first overlay wins; a second one in the same scene takes itself away.
  if (Instance && Instance.get() != this && !Instance->gameObject().IsDestroyed()) {
    Log::Warning("NightmareDarkness: a second overlay in the scene (" + gameObject().name + ") removes itself");
    hopsa::Destroy(&gameObject());
    return;
  }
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
