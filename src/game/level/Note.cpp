#include "game/level/Note.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "game/level/Machine.h"
#include "game/level/Notes.h"

namespace hopsa {

void Note::Awake() {
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
}

void Note::Set(const std::shared_ptr<NoteConfig>& noteConfig, bool automat) {
  config = noteConfig;
  if (SpriteRenderer* s = spriteRenderer.get()) {
    if (noteConfig->InputType == UserInputType::High)
      s->sprite = automat ? automatVisualHigh : userVisualHigh;
    else if (noteConfig->InputType == UserInputType::Low)
      s->sprite = automat ? automatVisualLow : userVisualLow;
  }
  time = noteConfig->PlayTime;
  Move();
}

// At the lane's origin (the hit line) exactly at the play time; to the right before, to the left after.
void Note::Move() {
  Machine* m = Machine::Instance.get();
  if (!m || !(m->timeScale > 0)) return;
  Notes* notes = Notes::Instance.get();
  const float speed = notes ? notes->speed : 0.0f;
  transform().localPosition = Vec3((static_cast<float>(time) - Time::time) * speed / m->timeScale, 0, 0);
}

void Note::Update() {
  Move();
  if (!gettingDestroyed && transform().WorldPosition().x < -16) hopsa::Destroy(&gameObject());
}

void Note::DestroyAnimation() {
  gettingDestroyed = true;
  if (SpriteRenderer* s = spriteRenderer.get())
    Tweens::Fade(*s, 0, 0.2f).OnComplete(*this, [this] { Destroy(); });
  else
    Destroy();
}

void Note::Destroy() { StartRoutine(DestroyAfterWait()); }

Routine Note::DestroyAfterWait() {
  co_await Wait(0.2);
  hopsa::Destroy(&gameObject());
}

}  // namespace hopsa
