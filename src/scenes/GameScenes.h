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
class Text;

// The game's build list: the intro (build index 0), "Home" (1),
// "Level Select" (2), "Level" (3), and the adults' "Calibration" (4) and
// "Controls" (5). The level scene is the gameplay's own
// layout with the way back home added on top.
std::vector<SceneEntry> GameScenes();

// Pieces every scene of the game lays out.
namespace scene_parts {
// The main camera with a background colour.
GameObject& Camera(Color background);
// A screen-space canvas stretched over the whole screen.
GameObject& Canvas(const char* name, int sortingOrder = 0);
// The portal template's full-screen fade (a Transition), clear at the start.
void TransitionOverlay();
// The application controller (kept across loads; a later copy removes itself).
void AppController();
// The sound output (kept across loads), unless one already lives.
void AudioPlayer();
// What every menu starts with: the camera, the sound output, the application
// controller and a full-screen canvas with a background picture ("Background",
// covering the screen at its own proportions); returns the canvas.
GameObject& MenuBase(Color sky, const char* backgroundSprite);
// The home button, its top-left corner at `offset` from the screen's top-left
// corner (design pixels), with Escape doing the same, and in menus
// (`padBack`) the gamepad's B too; the level leaves B to its inputs. In
// menus it is 180 design pixels in portrait, large enough for a finger.
Button& HomeButton(GameObject& canvas, Vec2 offset = {20, -16}, float size = 104, bool padBack = true);
// A rounded near-white panel centred at `pos` (design pixels from the
// parent's centre, y up), behind texts so they read on the sky; takes no presses.
GameObject& MenuPanel(GameObject& parent, const char* name, Vec2 pos, Vec2 size);
// A text label centred at `pos` (design pixels from the parent's centre, y up).
Text& Label(GameObject& parent, const char* name, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
            Color color);
// A big menu button on the yellow button picture: an optional icon at its
// left and a caption beside it (or centred without an icon).
Button& MenuButton(GameObject& parent, const char* name, Vec2 pos, Vec2 size, const std::string& caption,
                   const char* iconSprite = nullptr, float captionSize = 30);
// Moves to another scene of the game the way the shell does (tweens stopped first).
void LoadMenu(const char* scene);
}  // namespace scene_parts

}  // namespace hopsa
