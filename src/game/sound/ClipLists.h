#pragma once
#include <initializer_list>
#include <vector>

#include "engine/Resources.h"

namespace hopsa::clip_lists {

// One clip of the list, chosen at random; none from an empty list.
const AudioClip* RandomClip(const std::vector<const AudioClip*>& clips);
// The clips that loaded, in the given order: a missing sound file is left out,
// so a list never offers a clip that cannot play.
std::vector<const AudioClip*> LoadedClips(std::initializer_list<const AudioClip*> clips);

}  // namespace hopsa::clip_lists
