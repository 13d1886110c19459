#pragma once

namespace hopsa {

// Build index 0: the portal's jingle (logo animation with its sound) on white;
// a tap, a click or Space skips it; then the next scene in build order loads.
void BuildIntroScene();

}  // namespace hopsa
