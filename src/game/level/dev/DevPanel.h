#pragma once

namespace hopsa {

class GameObject;
struct LevelSO;

// Ticks in the hand-made pattern grid: one tact of the usual 2 x 4 ticks.
inline constexpr int kDevPatternTicks = 8;

// Lays out the development tuning panel at the bottom centre of `canvas`,
// between the two input areas: hero list, pattern editor switch, speed and
// tolerance sliders with their labels, and the high and low rows of tick
// toggles (any number of ticks fits the panel's width). It tunes the level's
// machine and hero, so build it after them. In other builds nothing is built
// and the answer is null.
//
// The switch and the toggles start as the machine's mode and pattern, so the
// panel's first readings hand the machine what it has; give at least the
// machine's pattern length as `patternTicks`.
//
// With a level record the speed slider starts at 1 / its timeScale and the
// tolerance slider at its toleranceScale: the sliders then apply the record's
// own values when they start, so the record is in force after the level start
// whether the machine's start step or the sliders' runs last. Without one both
// start at 1.
GameObject* BuildDevPanel(GameObject& canvas, int patternTicks = kDevPatternTicks, const LevelSO* level = nullptr);

}  // namespace hopsa
