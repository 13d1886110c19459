/*
 * Checks the platform once, at start, and deactivates its own object on mobile.
 */
#include "game/shell/WebGLActivation.h"

#include "engine/GameObject.h"
#include "engine/Services.h"

namespace hopsa {

void WebGLActivation::Start() {
  if (Application::isMobilePlatform()) gameObject().SetActive(false);
}

}  // namespace hopsa
