/*
 * Plays sounds through four audio sources on one lasting object: music, fx, beat and speech. Spawn
 * builds the object with its music source, and Awake claims Instance and adds the other three. The
 * play methods mostly take a clip from the library and skip a source that is missing. Speech
 * shares one source, so a new speech replaces the old, while effects and beats go out as
 * one-shots.
 */
#include "game/shell/AudioPlayer.h"

#include "engine/GameObject.h"
#include "game/shell/SoundLibrarySO.h"

namespace hopsa {

namespace {
AudioSource& AddSource(GameObject& o, const char* name) {
  return o.AddComponent<AudioSource>([name](AudioSource& s) { s.sourceName = name; });
}
}  // namespace

void AudioPlayer::Awake() {
  if (Instance) {
    hopsa::Destroy(&gameObject());
    return;
  }
  Instance = this;
  // Taken before the others are added, so it finds the source that Spawn put on the object for the
  // music.
  musicAudioSource = gameObject().GetComponent<AudioSource>();
  fxAudioSource = &AddSource(gameObject(), "fx");
  beatAudioSource = &AddSource(gameObject(), "beat");
  speechAudioSource = &AddSource(gameObject(), "speech");
  if (!library) library = SoundLibrarySO::Default();
  DontDestroyOnLoad(gameObject());
}

void AudioPlayer::Spawn() {
  if (Instance) return;
  GameObject& o = GameObject::Create("AudioPlayer");
  // The music source has to be on the object before AudioPlayer is added, because Awake looks it
  // up there.
  o.AddComponent<AudioSource>([](AudioSource& s) {
    s.sourceName = "music";
    s.clip = Resources::LoadClip("Sounds/MenuMusic");
    s.loop = true;
    s.volume = 0.6f;
  });
  o.AddComponent<AudioPlayer>([](AudioPlayer& a) {
    a.library = SoundLibrarySO::Default();
    a.metronomeVolume = 0.8f;
  });
}

// An input other than Low or High maps to LevelStart, which PlayInputSound passes over in silence.
AudioPlayer::SoundType AudioPlayer::SoundTypeOf(UserInputType inputType) {
  switch (inputType) {
    case UserInputType::Low: return SoundType::Low;
    case UserInputType::High: return SoundType::High;
    default: return SoundType::LevelStart;
  }
}

void AudioPlayer::PlayMusic() {
  // Music that is already playing goes on from where it is instead of starting again.
  if (AudioSource* s = musicAudioSource.get(); s && !s->isPlaying()) s->Play();
}

void AudioPlayer::StopMusic() {
  if (AudioSource* s = musicAudioSource.get()) s->Stop();
}

void AudioPlayer::PlayFx(SoundType type) {
  if (AudioSource* s = fxAudioSource.get(); s && library) s->PlayOneShot(library->GetFx(type), 1);
}

// Returns the clip's length, so a caller can tell how long the speech lasts; 0 when there is no
// clip.
float AudioPlayer::PlayHelp() {
  const AudioClip* clip = library ? library->GetHelp() : nullptr;
  if (AudioSource* s = speechAudioSource.get()) {
    s->clip = clip;
    s->Play();
  }
  return clip ? clip->length : 0.0f;
}

void AudioPlayer::PlaySpeech(const AudioClip* clip) {
  if (AudioSource* s = speechAudioSource.get()) {
    s->clip = clip;
    s->Play();  // cuts off any speech in progress
  }
}

void AudioPlayer::PlayPresentation(HeroName heroName) {
  if (library) PlaySpeech(library->GetPresentation(heroName));
}

void AudioPlayer::PlaySpeechType(SoundType type) {
  if (library) PlaySpeech(library->GetCharacterSound(type));
}

void AudioPlayer::PlaySound(const AudioClip* sound) {
  if (AudioSource* s = beatAudioSource.get()) s->PlayOneShot(sound, 1);
}

void AudioPlayer::PlaySoundType(SoundType type) {
  if (library) PlaySound(library->GetCharacterSound(type));
}

void AudioPlayer::PlayEffect() {
  if (AudioSource* s = beatAudioSource.get(); s && library)
    s->PlayOneShot(library->GetCharacterSound(SoundType::Effect), 0.5f);
}

// Uses the library's lowClip and highClip directly, where PlayInputSound asks GetCharacterSound;
// other types are silent.
void AudioPlayer::PlayAutomatSound(SoundType type) {
  if (!library) return;
  if (type == SoundType::Low)
    PlaySound(library->lowClip);
  else if (type == SoundType::High)
    PlaySound(library->highClip);
}

void AudioPlayer::PlayInputSound(SoundType type) {
  if (!library || (type != SoundType::Low && type != SoundType::High)) return;
  PlaySound(library->GetCharacterSound(type));
}

void AudioPlayer::PlayMetronome(bool first) {
  if (AudioSource* s = beatAudioSource.get(); s && library)
    s->PlayOneShot(first ? library->metronomeFirst : library->metronomeDefault, metronomeVolume);
}

void AudioPlayer::LevelCompleted(bool unlockingLevel) {
  if (!unlockingLevel) {
    PlaySoundType(SoundType::LevelCompleted);
    return;
  }
  if (!library) return;
  // The unlock speech starts half a second after the very clip that was played.
  const AudioClip* sound = library->GetCharacterSound(SoundType::LevelCompleted);
  PlaySound(sound);
  // The unlock speech waits for its own moment: a speech started in between
  // (which restarts the speech source) is cut by it when the delay ends.
  const AudioClip* unlocked = library->GetLevelUnlocked();
  // A completion clip of 2 s puts the unlock speech at 2.5 s; with no clip it comes after 0.5 s.
  // The speech clip is chosen now, not when the delay ends.
  Invoke((sound ? sound->length : 0.0f) + 0.5f, [this, unlocked] { PlaySpeech(unlocked); });
}

}  // namespace hopsa
