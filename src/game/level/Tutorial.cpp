/*
 * Passes each fade command on to the Faders of the tutorial object and its two hints, so that they
 * change together.
 */
#include "game/level/Tutorial.h"

#include "game/level/Fader.h"

namespace hopsa {

void Tutorial::Awake() { Instance = this; }

// The tutorial object itself and its two hints.
template <class F>
void Tutorial::Each(F&& f) {
  // An unset hint is null here and gets skipped, as does an object without a Fader.
  GameObject* objects[] = {&gameObject(), left.get(), right.get()};
  for (GameObject* o : objects)
    if (o)
      if (Fader* fader = o->GetComponent<Fader>()) f(*fader);
}

void Tutorial::SetTransparent() {
  Each([](Fader& f) { f.SetTransparent(); });
}
void Tutorial::FadeIn(float delay) {
  Each([delay](Fader& f) { f.FadeIn(delay); });
}
void Tutorial::SetTransparentAndFadeIn(float delay) {
  Each([delay](Fader& f) { f.SetTransparentAndFadeIn(delay); });
}
void Tutorial::FadeOut() {
  Each([](Fader& f) { f.FadeOut(); });
}

}  // namespace hopsa
