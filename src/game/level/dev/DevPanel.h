#pragma once

namespace hopsa {

class GameObject;

// Ticks in the hand-made pattern grid: one tact of the usual 2 x 4 ticks.
inline constexpr int kDevPatternTicks = 8;

// Lays out the development tuning panel at the bottom centre of `canvas`,
// between the two input areas: hero list, pattern editor switch, speed and
// tolerance sliders with their labels, and the high and low rows of tick
// toggles (any number of ticks fits the panel's width). It tunes the level's
// machine and hero, so build it after them. In other builds nothing is built
// and the answer is null.
GameObject* BuildDevPanel(GameObject& canvas, int patternTicks = kDevPatternTicks);

}  // namespace hopsa
