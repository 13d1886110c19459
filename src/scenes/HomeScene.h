#pragma once

namespace hopsa {

// "Home": the meadow with the heroes and one big play control, which leads to
// the level-select screen and has the keyboard focus from the start.
void BuildHomeScene();

}  // namespace hopsa
