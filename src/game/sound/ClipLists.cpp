/*
 * Builds clip lists free of nulls and draws random entries from them.
 */
#include "game/sound/ClipLists.h"

#include "engine/Services.h"

namespace hopsa::clip_lists {

const AudioClip* RandomClip(const std::vector<const AudioClip*>& clips) {
  if (clips.empty()) return nullptr;
  // This relies on Range leaving out its upper bound: two clips give index 0 or 1.
  return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

std::vector<const AudioClip*> LoadedClips(std::initializer_list<const AudioClip*> clips) {
  std::vector<const AudioClip*> v;
  for (const AudioClip* c : clips)
    if (c) v.push_back(c);
  return v;
}

}  // namespace hopsa::clip_lists
