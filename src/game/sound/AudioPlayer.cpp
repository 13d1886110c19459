/*
 * Turns requests for a sound into plays on the four audio sources of one object. The clip comes
 * from the library or from the caller, and then takes one of two paths: OneShot, which lets sounds
 * overlap and names a volume group for each, or Speech, which puts the clip on the single speech
 * source and restarts it. Awake has to run first, since it claims Instance, creates three of the
 * sources and finds the fourth. Methods that need the library or a source do nothing audible
 * without it.
 */
#include "game/sound/AudioPlayer.h"

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "game/options/PlayerOptions.h"
#include "game/sound/SoundLibrarySO.h"

namespace hopsa {

namespace {
AudioSource& AddSource(GameObject& o, const char* name, SoundGroup group) {
  return o.AddComponent<AudioSource>([name, group](AudioSource& s) {
    s.sourceName = name;
    s.group = group;
  });
}
}  // namespace

void AudioPlayer::Awake() {
  // The early return matters as much as the destruction: without it the copy would take over
  // Instance and add sources of its own to an object that is about to go.
  if (Instance) {
    hopsa::Destroy(&gameObject());
    return;
  }
  Instance = this;
  // This lookup comes before the AddSource calls below, while the menu music is the source already
  // on the object. Once more sources of the same type are there, a lookup by type no longer
  // clearly means the music.
  musicAudioSource = gameObject().GetComponent<AudioSource>();
  if (AudioSource* m = musicAudioSource.get()) m->group = SoundGroup::Music;
  fxAudioSource = &AddSource(gameObject(), "fx", SoundGroup::Effects);
  beatAudioSource = &AddSource(gameObject(), "beat", SoundGroup::Music);
  speechAudioSource = &AddSource(gameObject(), "speech", SoundGroup::Voice);
  const PlayerOptions& o = PlayerOptions::Current();
  ApplyVolumes(o.musicVolume, o.voiceVolume, o.effectsVolume);
  // A library assigned before this point is kept; the default one is loaded only to fill a gap.
  if (!library) library = SoundLibrarySO::Default();
  DontDestroyOnLoad(gameObject());
}

void AudioPlayer::Spawn() {
  if (Instance) return;
  GameObject& o = GameObject::Create("AudioPlayer");
  // The music source goes on before the player component, so that it is already there when the
  // player's Awake looks for it.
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

// PlaySoundType takes its group from here, while methods with a fixed kind of sound, such as
// PlayEffect and PlayInputSound, name theirs directly. A new sound type falls under the effects
// volume unless it gets a case.
SoundGroup AudioPlayer::GroupOf(SoundType type) {
  switch (type) {
    case SoundType::Low:
    case SoundType::High:
    case SoundType::MetronomeFirst:
    case SoundType::MetronomeDefault: return SoundGroup::Music;
    case SoundType::FailSpeech:
    case SoundType::LevelCompleted:
    case SoundType::LevelUnlocked:
    case SoundType::Presentation:
    case SoundType::Help: return SoundGroup::Voice;
    default: return SoundGroup::Effects;
  }
}

void AudioPlayer::ApplyVolumes(float music, float voice, float effects) {
  Audio::SetGroupVolume(SoundGroup::Music, music);
  Audio::SetGroupVolume(SoundGroup::Voice, voice);
  Audio::SetGroupVolume(SoundGroup::Effects, effects);
}

AudioPlayer::SoundType AudioPlayer::SoundTypeOf(UserInputType inputType) {
  switch (inputType) {
    case UserInputType::Low: return SoundType::Low;
    case UserInputType::High: return SoundType::High;
    default: return SoundType::LevelStart;
  }
}

void AudioPlayer::PlayMusic() {
  // A call while the music is already playing changes nothing, so the track does not start over.
  if (AudioSource* s = musicAudioSource.get(); s && !s->isPlaying()) s->Play();
}

void AudioPlayer::StopMusic() {
  if (AudioSource* s = musicAudioSource.get()) s->Stop();
}

// The engine's own trace names a clip by its file name only, and the shared
// library and every hero record have a "High"; this line says which operation
// asked and the clip's full resource path.
void AudioPlayer::TracePlay(std::string_view operation, const AudioClip* clip) {
  // A null clip is written with an empty path, so a request that found no sound still leaves a
  // line in the trace.
  if (Trace::Enabled()) Trace::Event("play").Str("op", operation).Str("clip", clip ? clip->path : "").Emit();
}

// The group travels with each shot because one source carries several kinds of sound:
// beatAudioSource is set to Music, yet LevelCompleted plays a voice line on it under Voice. The
// trace is written before the source is checked, so it records the request and not proof that
// something was heard.
void AudioPlayer::OneShot(Ref<AudioSource>& source, const AudioClip* clip, float volume, std::string_view operation,
                          SoundGroup group, std::optional<double> tick) {
  TracePlay(operation, clip);
  AudioSource* s = source.get();
  if (!s) return;
  if (tick)
    s->PlayOneShotAt(clip, volume, *tick, group);
  else
    s->PlayOneShot(clip, volume, group);
}

void AudioPlayer::PlayFx(SoundType type) {
  if (library) OneShot(fxAudioSource, library->GetFx(type), 1, "PlayFx", SoundGroup::Effects);
}

const AudioClip* AudioPlayer::HelpClip() const { return library ? library->GetHelp() : nullptr; }

// With no library or no help clip the result is 0, so a caller that waits for the returned length
// goes on at once.
float AudioPlayer::PlayHelp() {
  const AudioClip* clip = library ? library->GetHelp() : nullptr;
  Speech(clip, "PlayHelp");
  return clip ? clip->length : 0.0f;
}

void AudioPlayer::Speech(const AudioClip* clip, std::string_view operation) {
  TracePlay(operation, clip);
  if (AudioSource* s = speechAudioSource.get()) {
    s->clip = clip;
    s->Play();  // cuts off any speech in progress
  }
}

void AudioPlayer::PlaySpeech(const AudioClip* clip) { Speech(clip, "PlaySpeech"); }

void AudioPlayer::PlayPresentation(HeroName heroName) {
  if (library) Speech(library->GetPresentation(heroName), "PlayPresentation");
}

void AudioPlayer::PlaySpeechType(SoundType type) {
  if (library) Speech(library->GetCharacterSound(type), "PlaySpeechType");
}

// The clip comes from the caller, so this works without a library.
void AudioPlayer::PlaySound(const AudioClip* sound) {
  OneShot(beatAudioSource, sound, 1, "PlaySound", SoundGroup::Effects);
}

// Picks its clip as PlaySpeechType does, but lays it over other sounds instead of cutting off
// speech. The volume follows the type: High plays under Music, FailSpeech under Voice and Effect
// under Effects.
void AudioPlayer::PlaySoundType(SoundType type) {
  if (library) OneShot(beatAudioSource, library->GetCharacterSound(type), 1, "PlaySoundType", GroupOf(type));
}

void AudioPlayer::PlayEffect() {
  if (library)
    OneShot(beatAudioSource, library->GetCharacterSound(SoundType::Effect), 0.5f, "PlayEffect", SoundGroup::Effects);
}

// The machine plays the shared lowClip and highClip, whereas PlayInputSound plays the running
// hero's own notes. Types other than Low and High, such as the LevelStart that SoundTypeOf returns
// for a rest, make no sound.
void AudioPlayer::PlayAutomatSound(SoundType type, std::optional<double> tick) {
  if (!library) return;
  if (type == SoundType::Low)
    OneShot(beatAudioSource, library->lowClip, 1, "PlayAutomatSound", SoundGroup::Music, tick);
  else if (type == SoundType::High)
    OneShot(beatAudioSource, library->highClip, 1, "PlayAutomatSound", SoundGroup::Music, tick);
}

void AudioPlayer::PlayInputSound(SoundType type) {
  // Other types are turned away before the hero's record is asked, because GetClip would log a
  // warning for a rest's LevelStart.
  if (!library || (type != SoundType::Low && type != SoundType::High)) return;
  OneShot(beatAudioSource, library->GetCharacterSound(type), 1, "PlayInputSound", SoundGroup::Music);
}

void AudioPlayer::PlayMetronome(bool first, std::optional<double> tick) {
  if (library)
    OneShot(beatAudioSource, first ? library->metronomeFirst : library->metronomeDefault, metronomeVolume,
            "PlayMetronome", SoundGroup::Music, tick);
}

void AudioPlayer::PlayRefused() {
  if (library) OneShot(fxAudioSource, library->refused, 1, "PlayRefused", SoundGroup::Effects);
}

void AudioPlayer::LevelCompleted(bool unlockingLevel) {
  if (!library) return;
  // The hero's completion line; for an unlock also the speech, which begins
  // half a second after the very clip that was played has ended.
  const AudioClip* sound = library->GetCharacterSound(SoundType::LevelCompleted);
  OneShot(beatAudioSource, sound, 1, "LevelCompleted", SoundGroup::Voice);
  if (!unlockingLevel) return;
  // The unlock speech waits for its own moment: a speech started in between
  // (which restarts the speech source) is cut by it when the delay ends.
  const AudioClip* unlocked = library->GetLevelUnlocked();
  // A completion clip of 2 seconds puts the unlock speech 2.5 seconds after this call; with no
  // clip it comes after 0.5. The unlock clip is picked now and only played later.
  Invoke((sound ? sound->length : 0.0f) + 0.5f, [this, unlocked] { Speech(unlocked, "LevelCompleted"); });
}

}  // namespace hopsa
