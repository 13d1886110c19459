#pragma once

namespace hopsa::input_kit {

// Lays out a small scene that uses the kit: a figure moved by a GameController
// with an eight-way touch stick on the left half of the screen, an action
// button at the bottom right, a label with the current values and a how-to
// that hands over the controls. Not part of the game's build list; a scene
// builder for a build list entry of its own.
void BuildInputKitDemo();

}  // namespace hopsa::input_kit
