#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/common/GameTypes.h"

namespace hopsa {

struct SoundLibrarySO;

// All game sound goes through here: callers name a sound, this resolves it
// through the shared library and the running hero's record. One instance lives
// for the whole run; a copy met in a later scene removes itself.
class AudioPlayer : public Component {
 public:
  enum class SoundType : int32_t {
    Low = 0, High = 1, Effect = 2, MetronomeFirst = 3, MetronomeDefault = 4, FailSpeech = 5, FailFx = 6,
    ButtonClick = 7, LevelCompleted = 8, LevelUnlocked = 9, LevelStart = 10, Presentation = 11, Help = 12
  };
  static inline Ref<AudioPlayer> Instance;

  // Authored.
  std::shared_ptr<SoundLibrarySO> library;
  float metronomeVolume = 0.8f;

  // Each source belongs to one of the player's three volumes. The rhythm is
  // this game's music: the machine's notes, the metronome and the notes the
  // player presses sound under the music volume with the menu music; the
  // hero's voice lines and all speech under the voice volume; clicks, the
  // fail effect, a refused press and the hero's effect under the effects volume.
  Ref<AudioSource> fxAudioSource;      // clicks and the shared fail effect (effects)
  Ref<AudioSource> beatAudioSource;    // metronome, notes, hero effects and voice lines, overlapping (music;
                                       // each one-shot names its own group)
  Ref<AudioSource> speechAudioSource;  // speech that must not overlap (voice)
  Ref<AudioSource> musicAudioSource;   // the source already on the object: menu music (music)

  // The group of a hero record's sound: voice lines, the effect, or notes.
  static SoundGroup GroupOf(SoundType type);
  // Sets the engine's three group volumes from the player's options.
  static void ApplyVolumes(float music, float voice, float effects);

  void PlayMusic();
  void StopMusic();
  void PlayFx(SoundType type);
  float PlayHelp();  // returns the help speech's length in seconds
  const AudioClip* HelpClip() const;  // the help speech of this platform, or null
  void PlaySpeech(const AudioClip* clip);
  void PlayPresentation(HeroName heroName);
  void PlaySpeechType(SoundType type);
  void PlaySound(const AudioClip* sound);
  void PlaySoundType(SoundType type);
  void PlayEffect();
  // The machine's sounds take the tick they belong to (engine clock): they
  // start at that tick plus the output delay, whatever frame asks. Without
  // a tick they start now. The player's own press sounds always start now.
  void PlayAutomatSound(SoundType type, std::optional<double> tick = std::nullopt);
  void PlayInputSound(SoundType type);
  void PlayMetronome(bool first, std::optional<double> tick = std::nullopt);
  // A soft "uh-uh" for a press refused while the machine counts in or plays.
  void PlayRefused();
  void LevelCompleted(bool unlockingLevel);

  // Lays out the sound output's object with its authored values (menu music,
  // the game's sound library, metronome volume) unless one already lives.
  static void Spawn();

  // The sound of a note type: Low and High; a rest has none (LevelStart, which no clip is bound to).
  static SoundType SoundTypeOf(UserInputType inputType);

  void Awake() override;

 private:
  void OneShot(Ref<AudioSource>& source, const AudioClip* clip, float volume, std::string_view operation,
               SoundGroup group, std::optional<double> tick = std::nullopt);
  void Speech(const AudioClip* clip, std::string_view operation);
  static void TracePlay(std::string_view operation, const AudioClip* clip);
};

template <>
struct EnumNames<AudioPlayer::SoundType> {
  static constexpr std::array<std::string_view, 13> names{
      "Low", "High", "Effect", "MetronomeFirst", "MetronomeDefault", "FailSpeech", "FailFx",
      "ButtonClick", "LevelCompleted", "LevelUnlocked", "LevelStart", "Presentation", "Help"};
};

}  // namespace hopsa
