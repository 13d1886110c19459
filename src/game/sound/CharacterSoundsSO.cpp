/*
 * Loads one hero's clips and hands them out by sound type. ForHero fills the lists with the files
 * that loaded, and GetClip then draws at random from the list that matches the type. The
 * presentation is the exception: it is a single clip, which may be null.
 */
#include "game/sound/CharacterSoundsSO.h"

#include "engine/Log.h"
#include "game/sound/ClipLists.h"

namespace hopsa {

using clip_lists::LoadedClips;
using clip_lists::RandomClip;

const AudioClip* CharacterSoundsSO::GetClip(AudioPlayer::SoundType type) const {
  using T = AudioPlayer::SoundType;
  switch (type) {
    case T::Low: return RandomClip(low);
    case T::High: return RandomClip(high);
    case T::Effect: return RandomClip(effects);
    case T::FailSpeech: return RandomClip(fail);
    case T::LevelCompleted: return RandomClip(levelCompleted);
    case T::Presentation: return presentation;
    // Sounds kept in the shared library, such as LevelUnlocked and Help, end up here.
    default:
      Log::Warning("Not handeled: " + EnumName(type));
      return nullptr;
  }
}

CharacterSoundsSO CharacterSoundsSO::ForHero(HeroName heroName) {
  // The enum name doubles as the folder name, so the two must be renamed together.
  const std::string base = "Sounds/Characters/" + EnumName(heroName) + "/";
  auto clip = [&](const char* name) { return Resources::LoadClip(base + name); };
  CharacterSoundsSO r;
  r.fail = LoadedClips({clip("Fail1"), clip("Fail2")});
  r.levelCompleted = LoadedClips({clip("LevelCompleted")});
  r.presentation = clip("Presentation");
  r.high = LoadedClips({clip("High")});
  r.low = LoadedClips({clip("Low")});
  r.effects = LoadedClips({clip("Effect")});
  return r;
}

}  // namespace hopsa
