#pragma once
#include <vector>

#include "engine/Resources.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

// One hero's voice and note clips.
struct CharacterSoundsSO {
  std::vector<const AudioClip*> fail;
  std::vector<const AudioClip*> levelCompleted;
  const AudioClip* presentation = nullptr;
  std::vector<const AudioClip*> high;
  std::vector<const AudioClip*> low;
  std::vector<const AudioClip*> effects;

  // The clip for a sound type; a type the record does not hold logs
  // "Not handeled: <name>" and gives none.
  const AudioClip* GetClip(AudioPlayer::SoundType type) const;
  // The record of the game's own sounds for a hero (Sounds/Characters/<Hero>/...).
  static CharacterSoundsSO ForHero(HeroName heroName);
};

}  // namespace hopsa
