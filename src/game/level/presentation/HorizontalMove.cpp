#include "game/level/presentation/HorizontalMove.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/level/Machine.h"
#include "game/options/PlayerOptions.h"

namespace hopsa {

void HorizontalMove::Update() {
  // Reduced motion: the background stands where it was laid out.
  if (PlayerOptions::Current().reducedMotion) return;
  // Without a machine (a scene that has none) the strip runs at its authored pace.
  const float timeScale = Machine::CurrentTimeScale();
  // A stopped or invalid time scale would mean an infinite speed: stand still.
  if (!(timeScale > 0)) return;
  Vec3& p = transform().localPosition;
  p.x += speed / timeScale * Time::deltaTime;
  if (p.x < -width) p.x += 2 * width;
}

}  // namespace hopsa
