/*
 * Switches its own object off at start unless the platform is mobile.
 */
#include "game/shell/MobileActivation.h"

#include "engine/GameObject.h"
#include "engine/Services.h"

namespace hopsa {

void MobileActivation::Start() {
  if (!Application::isMobilePlatform()) gameObject().SetActive(false);
}

}  // namespace hopsa
