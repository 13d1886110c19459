#include "game/level/Note.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "game/level/Machine.h"
#include "game/level/Notes.h"
#include "game/options/PlayerOptions.h"

namespace hopsa {

void Note::Awake() {
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponent<SpriteRenderer>();
}

void Note::Set(const std::shared_ptr<NoteConfig>& noteConfig, bool automat) {
  config = noteConfig;
  const PlayerOptions& options = PlayerOptions::Current();
  if (SpriteRenderer* s = spriteRenderer.get()) {
    const bool contrast = options.highContrast;
    auto pick = [contrast](const Sprite* normal, const Sprite* contrasting) {
      return contrast && contrasting ? contrasting : normal;
    };
    if (noteConfig->InputType == UserInputType::High)
      s->sprite = automat ? pick(automatVisualHigh, automatVisualHighContrast)
                          : pick(userVisualHigh, userVisualHighContrast);
    else if (noteConfig->InputType == UserInputType::Low)
      s->sprite = automat ? pick(automatVisualLow, automatVisualLowContrast) : pick(userVisualLow, userVisualLowContrast);
  }
  if (options.largerNotes) {
    Vec3& scale = transform().localScale;
    scale = Vec3(scale.x * kLargerScale, scale.y * kLargerScale, scale.z);
  }
  visualOffset_ = options.visualOffsetMs / 1000.0f;
  // The machine's notes reach the hit line when their sound starts: the
  // tick plus the delay of the running beat (fixed from its count-in).
  soundDelay_ = automat ? static_cast<float>(Audio::OutputDelay()) : 0.0f;
  time = noteConfig->PlayTime;
  Move();
}

// At the lane's origin (the hit line) exactly at the play time (a machine
// note: when its sound starts, the play time plus the sound delay); to the
// right before, to the left after.
//
// A player who sees late (visualOffsetMs > 0: the picture reaches their eyes
// that much after it was drawn) is shown each note where it will be that much
// later: it is drawn visualOffsetMs of movement further along its path, so it
// touches the hit line visualOffsetMs before its play time and they see it
// touch exactly at the play time. A negative offset draws notes behind.
void Note::Move() {
  Machine* m = Machine::Instance.get();
  if (!m || !(m->timeScale > 0)) return;
  Notes* notes = Notes::Instance.get();
  const float speed = notes ? notes->speed : 0.0f;
  float ahead = static_cast<float>(time) - Time::time;
  ahead += soundDelay_;
  if (visualOffset_ != 0) ahead -= visualOffset_;
  transform().localPosition = Vec3(ahead * speed / m->timeScale, 0, 0);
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
