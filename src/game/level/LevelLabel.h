#pragma once
#include "engine/ui/UIElement.h"

namespace hopsa::level_label {

// The labels the level shows for a moment (the count-in numbers, the refused
// input alert) are hidden by their alpha alone, so their authored colour stays.
void Hide(Text* label);
// Fully opaque again; on a Nightmare level's dark background first white.
// Nothing without a label.
void Show(Text* label);

}  // namespace hopsa::level_label
