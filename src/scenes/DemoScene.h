#pragma once
#include <vector>

#include "engine/SceneManager.h"

namespace hopsa {

// The two demo scenes that show every layer at work: a camera, a sprite moved
// by a tween, text labels, a button that switches scenes, a click sound on
// Space or the button (and once on its own half a second in, so a headless
// run's trace has a sound).
void BuildDemoScene();
void BuildDemo2Scene();

// {"Demo", BuildDemoScene}, {"Demo2", BuildDemo2Scene}
std::vector<SceneEntry> DemoScenes();

}  // namespace hopsa
