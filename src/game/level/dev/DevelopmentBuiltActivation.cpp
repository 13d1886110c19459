/*
 * Decides once, at Start, whether its object stays active in this build.
 */
#include "game/level/dev/DevelopmentBuiltActivation.h"

#include "engine/GameObject.h"
#include "engine/Services.h"

namespace hopsa {

void DevelopmentBuiltActivation::Start() { gameObject().SetActive(Application::isDevelopmentBuild()); }

}  // namespace hopsa
