#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"
#include "engine/Services.h"

namespace hopsa {

class Button;
class GameObject;
class HeadlessBackend;

// The game's build list: the intro (build index 0), "Home" (1),
// "Level Select" (2) and "Level" (3). The level scene is the gameplay's own
// layout with the way back home added on top.
std::vector<SceneEntry> GameScenes();

// Pieces every scene of the game lays out.
namespace scene_parts {
// The main camera with a background colour.
void Camera(Color background);
// A screen-space canvas stretched over the whole screen.
GameObject& Canvas(const char* name, int sortingOrder = 0);
// The application controller (kept across loads; a later copy removes itself).
void AppController();
// The sound output (kept across loads), unless one already lives.
void AudioPlayer();
// What every menu starts with: the camera, the sound output, the application
// controller and a full-screen canvas with a background picture; returns the canvas.
GameObject& MenuBase(Color sky, const char* backgroundSprite);
// The home button, its top-left corner at `offset` from the screen's top-left
// corner (design pixels), with Escape doing the same.
Button& HomeButton(GameObject& canvas, Vec2 offset = {20, -16}, float size = 104);
}  // namespace scene_parts

// ---- Scripted input for headless runs (--inputs FILE.json) ----

// One entry of an input script: a key press or a click in window pixels.
struct ScriptedInput {
  double time = 0;
  std::optional<Key> key;
  std::optional<Vec2> click;
};

// Reads `[{"time":1.0,"key":"Space"}, {"time":2.0,"click":[640,360]}, ...]`.
// On failure returns nothing and says why (with the entry's index) in `error`.
std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view json, std::string& error);
// Each key goes down in the first frame at or after its time and up in the
// next frame; a click presses and releases the same way.
void ScheduleInputs(HeadlessBackend& backend, const std::vector<ScriptedInput>& inputs);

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
