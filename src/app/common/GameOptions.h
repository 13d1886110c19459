#pragma once
// The game's own command-line options and how they take effect: the input
// script of a headless run, the perfect player and the emulated phone. Game
// code sees only the engine's input script, never the backend behind it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Services.h"

namespace hopsa {

class InputScript;

// ---- Scripted input (--inputs FILE.json), replayed by the run's input script ----

// One entry of an input script: a key press, a click or a tap in window
// pixels, a text, or a new window size.
struct ScriptedInput {
  double time = 0;
  std::optional<Key> key;
  std::optional<Vec2> click;
  std::optional<Vec2> touch;        // a finger's tap
  std::optional<Vec2> window;       // the window's new width and height
  std::optional<std::string> text;  // typed into the focused field
  std::optional<double> stamp;      // a key's or click's own event time (s), at most `time`
};

// Reads `[{"time":1.0,"key":"Space"}, {"time":2.0,"click":[640,360]},
// {"time":3.0,"touch":[300,500]}, {"time":9.0,"window":[390,844]}, ...]`.
// A key, click or touch may carry `"stamp"`: when it was pressed, as a backend
// stamps an event between two frames (0 <= stamp <= time).
// On failure returns nothing and says why (with the entry's index) in `error`.
std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view json, std::string& error);
// Each key goes down in the first frame at or after its time and up in the
// next frame; a click or a tap presses and releases the same way; a text is
// typed and a window size taken in the first frame at or after its time. A
// stamp goes with its press.
void ScheduleInputs(InputScript& script, const std::vector<ScriptedInput>& inputs);

// ---- options of the game's command line ----

struct GameOptions {
  std::optional<std::string> inputsFile;       // --inputs FILE.json (headless runs)
  bool autoplay = false;                       // --autoplay: a perfect player plays the levels
  std::optional<RuntimePlatform> emulate;      // --emulate android|ios
};

// "android" or "ios"; nothing for any other name.
std::optional<RuntimePlatform> ParseEmulatedPlatform(std::string_view name);
// Puts the options into effect before the first scene loads: the emulated
// platform (with the mouse acting as a touch), the scripted input on the
// headless backend, the perfect player. False with `error` when they cannot be.
bool ApplyGameOptions(const GameOptions& options, std::string& error);

}  // namespace hopsa
