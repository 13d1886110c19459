#pragma once
#include <memory>
#include <vector>

#include "engine/Resources.h"
#include "game/sound/AudioPlayer.h"
#include "game/sound/CharacterSoundsSO.h"

namespace hopsa {

// The shared clips and the five hero records.
struct SoundLibrarySO {
  std::shared_ptr<CharacterSoundsSO> kirra, tumbo, vesna, lidka, oskel;
  const AudioClip* lowClip = nullptr;
  const AudioClip* highClip = nullptr;
  const AudioClip* metronomeFirst = nullptr;
  const AudioClip* metronomeDefault = nullptr;
  const AudioClip* refused = nullptr;  // a press refused while the machine plays
  std::vector<const AudioClip*> levelUnlockedArray;
  std::vector<const AudioClip*> failArray;
  std::vector<const AudioClip*> clickArray;
  const AudioClip* helpDesktop = nullptr;
  const AudioClip* helpMobile = nullptr;

  const AudioClip* GetFx(AudioPlayer::SoundType type) const;
  const AudioClip* GetLevelUnlocked() const;
  const AudioClip* GetHelp() const;  // helpMobile for a touch player (Input::lastInputKind), else helpDesktop
  const AudioClip* GetPresentation(HeroName heroName) const;
  // From the record of the running level's hero.
  const AudioClip* GetCharacterSound(AudioPlayer::SoundType type) const;

  // Who the running hero is, asked each time a hero sound is picked; the
  // level's hero installs it when it is created. None installed: Kirra.
  static inline HeroName (*runningHero)() = nullptr;

  // The library of the game's own sounds (assets/Sounds).
  static std::shared_ptr<SoundLibrarySO> Default();

 private:
  const AudioClip* GetCharacterClip(HeroName heroName, AudioPlayer::SoundType type) const;
};

}  // namespace hopsa
