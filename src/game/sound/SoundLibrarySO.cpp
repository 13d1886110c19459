/*
 * Picks the clip to play for a game event: from a small pool for effects and level unlocks, by
 * input kind for help, and from a hero's record for character sounds. Both hero getters go through
 * GetCharacterClip, which maps the hero to its record. Default fills the pools and records that
 * the getters read.
 */
#include "game/sound/SoundLibrarySO.h"

#include "engine/Input.h"
#include "game/sound/ClipLists.h"

namespace hopsa {

using clip_lists::LoadedClips;
using clip_lists::RandomClip;

const AudioClip* SoundLibrarySO::GetFx(AudioPlayer::SoundType type) const {
  // Only ButtonClick selects the click pool; every other type passed here gets a fail clip.
  return RandomClip(type == AudioPlayer::SoundType::ButtonClick ? clickArray : failArray);
}

const AudioClip* SoundLibrarySO::GetLevelUnlocked() const { return RandomClip(levelUnlockedArray); }

// The help names what the player will press: the touch help for a player who
// taps (on a phone, or a touch screen anywhere, until a key is pressed), else
// the keyboard help.
const AudioClip* SoundLibrarySO::GetHelp() const {
  return Input::lastInputKind() == InputKind::Touch ? helpMobile : helpDesktop;
}

const AudioClip* SoundLibrarySO::GetPresentation(HeroName heroName) const {
  return GetCharacterClip(heroName, AudioPlayer::SoundType::Presentation);
}

const AudioClip* SoundLibrarySO::GetCharacterSound(AudioPlayer::SoundType type) const {
  // The hook is called on each request, so the answer follows a change of hero without the library
  // being told.
  return GetCharacterClip(runningHero ? runningHero() : HeroName::Kirra, type);
}

const AudioClip* SoundLibrarySO::GetCharacterClip(HeroName heroName, AudioPlayer::SoundType type) const {
  const CharacterSoundsSO* record = nullptr;
  switch (heroName) {
    case HeroName::Tumbo: record = tumbo.get(); break;
    case HeroName::Oskel: record = oskel.get(); break;
    case HeroName::Vesna: record = vesna.get(); break;
    case HeroName::Lidka: record = lidka.get(); break;
    // Kirra has no case of her own: she and any value not listed above land here.
    default: record = kirra.get(); break;
  }
  // The records start out empty and Default fills them, so a library built by hand may lack one;
  // its hero then yields null.
  return record ? record->GetClip(type) : nullptr;
}

std::shared_ptr<SoundLibrarySO> SoundLibrarySO::Default() {
  auto lib = std::make_shared<SoundLibrarySO>();
  auto hero = [](HeroName h) { return std::make_shared<CharacterSoundsSO>(CharacterSoundsSO::ForHero(h)); };
  lib->kirra = hero(HeroName::Kirra);
  lib->tumbo = hero(HeroName::Tumbo);
  lib->vesna = hero(HeroName::Vesna);
  lib->lidka = hero(HeroName::Lidka);
  lib->oskel = hero(HeroName::Oskel);
  auto clip = [](const char* path) { return Resources::LoadClip(path); };
  lib->lowClip = clip("Sounds/Low");
  lib->highClip = clip("Sounds/High");
  lib->metronomeFirst = clip("Sounds/MetronomeFirst");
  lib->metronomeDefault = clip("Sounds/Metronome");
  lib->refused = clip("Sounds/Refused");
  // Pools go through LoadedClips, while the single clips are stored just as LoadClip returns them.
  lib->levelUnlockedArray = LoadedClips({clip("Sounds/LevelUnlocked1"), clip("Sounds/LevelUnlocked2")});
  lib->failArray = LoadedClips({clip("Sounds/Fail1"), clip("Sounds/Fail2")});
  lib->clickArray = LoadedClips({clip("Sounds/Click")});
  lib->helpDesktop = clip("Sounds/HelpDesktop");
  lib->helpMobile = clip("Sounds/HelpMobile");
  return lib;
}

}  // namespace hopsa
