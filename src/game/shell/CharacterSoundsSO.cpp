/*
 * Loads one hero's clips by name from that hero's resource folder and picks one for a requested
 * sound type, at random where the type has a list.
 */
#include "game/shell/CharacterSoundsSO.h"

#include "engine/Log.h"
#include "engine/Services.h"

namespace hopsa {

const AudioClip* CharacterSoundsSO::GetRandomClipFrom(const std::vector<const AudioClip*>& clipArray) {
  // A list is empty when none of its clips could be loaded; there is no index to draw then, so the
  // caller gets null.
  if (clipArray.empty()) return nullptr;
  return clipArray[static_cast<size_t>(Random::Range(0, static_cast<int>(clipArray.size())))];
}

const AudioClip* CharacterSoundsSO::GetClip(AudioPlayer::SoundType type) const {
  using T = AudioPlayer::SoundType;
  switch (type) {
    case T::Low: return GetRandomClipFrom(low);
    case T::High: return GetRandomClipFrom(high);
    case T::Effect: return GetRandomClipFrom(effects);
    case T::FailSpeech: return GetRandomClipFrom(fail);
    case T::LevelCompleted: return GetRandomClipFrom(levelCompleted);
    case T::Presentation: return presentation;
    default:
      Log::Warning("Not handeled: " + EnumName(type));
      return nullptr;
  }
}

CharacterSoundsSO CharacterSoundsSO::ForHero(HeroName heroName) {
  const std::string base = "Sounds/Characters/" + EnumName(heroName) + "/";
  auto clip = [&](const char* name) { return Resources::LoadClip(base + name); };
  auto some = [](std::initializer_list<const AudioClip*> clips) {
    std::vector<const AudioClip*> v;
    // Clips that did not load are dropped here, so a random draw cannot land on a null entry.
    for (auto* c : clips)
      if (c) v.push_back(c);
    return v;
  };
  CharacterSoundsSO r;
  r.fail = some({clip("Fail1"), clip("Fail2")});
  r.levelCompleted = some({clip("LevelCompleted")});
  // This single clip skips the filter, so GetClip can return null for Presentation.
  r.presentation = clip("Presentation");
  r.high = some({clip("High")});
  r.low = some({clip("Low")});
  r.effects = some({clip("Effect")});
  return r;
}

}  // namespace hopsa
