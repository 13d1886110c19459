/*
 * Counts lives down from three, redrawing the icons after each loss, and ends the game through
 * Level at zero.
 */
#include "game/level/Lives.h"

#include "engine/Trace.h"
#include "game/level/Level.h"
#include "game/level/Life.h"

namespace hopsa {

void Lives::Awake() { Instance = this; }

void Lives::Start() {
  counter = 3;
  UpdateView();
}

void Lives::UpdateView() {
  for (size_t i = 0; i < lives.size(); ++i)
    if (GameObject* icon = lives[i].get())
      if (Life* life = icon->GetComponent<Life>()) life->Set(static_cast<int>(i) < counter);
}

void Lives::LifeLost() {
  counter -= 1;
  UpdateView();
  if (Trace::Enabled()) Trace::Event("lives").Int("left", counter).Emit();
  // Tests equality, so a further loss, taking counter to -1, does not call GameOver again.
  if (counter == 0)
    if (Level* level = Level::Instance.get()) level->GameOver();
}

}  // namespace hopsa
