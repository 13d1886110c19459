#pragma once
#include "game/options/CalibrationScreen.h"

namespace hopsa {

// "Calibration": an adult and the child tap along with a steady beat, first
// a click they hear (the sound's delay to the ear), then a small flashing
// mark with no sound (the picture's delay to the eye). Each measured round
// is stored in PlayerOptions (audioOffsetMs, visualOffsetMs); a round whose
// taps spread too widely is refused with a spoken, friendly request to try
// again. Reachable from Home; leads on to the controls screen. The screen's
// behaviour is CalibrationScreen (game/options).
void BuildCalibrationScene();

}  // namespace hopsa
