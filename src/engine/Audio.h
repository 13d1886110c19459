#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace hopsa {

// Where a scheduled voice starts on a device's own clock: the first sample
// it sounds in (counted from when the device opened) at `rate` samples per
// second. sample < 0 when the device has no sample clock.
struct ScheduledStart {
  int voice = 0;  // 0 = could not play
  int64_t sample = -1;
  int rate = 0;
};

// The sound device a backend provides. Voices are started, stopped and
// re-volumed by handle; the master volume scales all of them, live.
class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;  // 0 = could not play
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void SetMasterVolume(float volume) = 0;

  // Starts a voice at `startTime` on the engine clock (Time::timeAsDouble
  // seconds), which is never earlier than now + MixAhead(). A device that
  // cannot schedule plays it now.
  virtual ScheduledStart PlayAt(const AudioClip& clip, float volume, bool loop, double startTime) {
    (void)startTime;
    return {Play(clip, volume, loop), -1, 0};
  }
  // How far ahead of the engine clock the device may already have mixed
  // (about one of its buffers), in seconds: a start asked for sooner can
  // no longer be placed on its sample.
  virtual double MixAhead() const { return 0; }
  // What the platform reports as the delay from a start to the speaker, in
  // seconds (the browser's outputLatency + baseLatency); 0 where it says nothing.
  virtual double OutputLatency() const { return 0; }
};

// What a sound is, for the player's three volumes: each group has its own
// volume 0..1 under the master volume, so a voice sounds at
// master x group x source (x a one-shot's scale).
enum class SoundGroup : int { Effects = 0, Music = 1, Voice = 2 };
inline constexpr int kSoundGroups = 3;

// One sound that started: what the trace and the tests read.
struct SoundPlay {
  double time = 0;
  std::string source;
  std::string clip;
  float volume = 1;   // the source's volume times the one-shot scale times its group's volume
  float master = 1;   // the master volume at that moment
  SoundGroup group = SoundGroup::Effects;
  bool oneShot = false;
  bool loop = false;
  // A scheduled sound: the engine time it was due (a machine tick), the
  // engine time it sounds at (due + Audio::OutputDelay(), later when its frame
  // came too late) and its start on the device's clock.
  bool scheduled = false;
  double due = 0;
  double startTime = 0;
  int64_t sample = -1;
  int rate = 0;
};

// A sound source on a game object. Play restarts its clip (cutting what it
// played); PlayDelayed starts it after a delay; one-shots overlap and are not
// stopped by Play or Stop.
class AudioSource : public Component {
  HOPSA_TYPE(AudioSource, Component)
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  SoundGroup group = SoundGroup::Effects;  // whose volume scales its main clip and its one-shots
  std::string sourceName;  // name in the trace; the object's name when empty

  void Play();
  void PlayDelayed(float delay);
  void Stop();
  // A one-shot may name its own group (a hero's voice line on a source that
  // mostly plays effects); without one it takes the source's.
  void PlayOneShot(const AudioClip* oneShotClip, float volumeScale = 1,
                   std::optional<SoundGroup> oneShotGroup = std::nullopt);
  // A one-shot due at `dueTime` on the engine clock (a machine tick, maybe a
  // little in the past): it sounds at dueTime + Audio::OutputDelay().
  void PlayOneShotAt(const AudioClip* oneShotClip, float volumeScale, double dueTime,
                     std::optional<SoundGroup> oneShotGroup = std::nullopt);
  bool isPlaying() const;
  void SetVolume(float v);
  const std::string& Name() const;
  double startTime() const { return startTime_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnDisable() override;

 private:
  friend class Audio;
  struct OneShotVoice {
    int voice = 0;
    float volume = 1;  // the source's volume times the one-shot's scale, before its group's
    SoundGroup group = SoundGroup::Effects;
  };
  void StartMain();
  void KeepOneShot(int voice, float volume, SoundGroup group);
  void RegroupVoices(SoundGroup changed);  // re-volumes what sounds in `changed`
  int voice_ = 0;
  bool pending_ = false;
  double pendingAt_ = 0;
  double startTime_ = 0;
  bool playing_ = false;
  std::vector<OneShotVoice> oneShotVoices_;
};

// Sound bookkeeping: the device, the master volume, delayed starts, and the
// record of every sound played.
class Audio {
 public:
  static void Device(IAudioDevice* device);
  static IAudioDevice* Device();
  static void SetMasterVolume(float volume);
  static float MasterVolume();
  // A group's volume (clamped to 0..1), live: voices of that group that are
  // sounding take it at once. Reset() sets every group back to 1.
  static void SetGroupVolume(SoundGroup group, float volume);
  static float GroupVolume(SoundGroup group);
  static int AddPlayListener(std::function<void(const SoundPlay&)> listener);
  static void RemovePlayListener(int id);
  static void Step();   // starts delayed plays that are due
  static void Reset();

  // A tick's sound may be asked for up to one frame allowance after the tick
  // and still start on its sample. Until a beat adopts the machine's own
  // frame pace (AdoptFramePace) the allowance is one frame at 30 fps.
  static constexpr double kFrameAllowance = 1.0 / 30.0;
  // The frame times the pace is taken from: the last kPaceFrames frames.
  static constexpr int kPaceFrames = 240;
  // The longest allowance a slow machine gets; a frame longer than that
  // makes only its own sounds late, by the excess, and logs it.
  static constexpr double kMaxFrameAllowance = 0.1;
  static double FrameAllowance();
  static void SetFrameAllowance(double seconds);  // clamped to 0..kMaxFrameAllowance
  // The 99th percentile of the recent frame times (seconds; the default
  // allowance while none were measured).
  static double FramePace();
  // Takes the frame pace as the allowance, so the delay from a tick to its
  // sound follows the frame rate the machine actually holds: the 99th
  // percentile of recent frame times plus one buffer, never below one
  // buffer. Called where a beat starts (a count-in), never inside one, so
  // the beat's intervals stay exact. Returns the new allowance.
  static double AdoptFramePace();
  // Forgets the frame times measured so far; the next kPaceSettleFrames
  // frames (a scene's first frames, which load and upload) are not counted.
  // Until kMinPaceFrames are measured AdoptFramePace keeps the allowance.
  static void RestartFramePace();
  static constexpr int kPaceSettleFrames = 3;
  static constexpr int kMinPaceFrames = 10;
  // The delay from a tick to its sound: the frame allowance plus what the
  // device mixes ahead (one buffer). The same for every sound of a beat;
  // what is drawn of the machine's notes runs at it too.
  static double OutputDelay();
  // Lateness below this (half a sample at 48 kHz) is rounding, not a late frame.
  static constexpr double kLateTolerance = 0.5 / 48000.0;

 private:
  friend class AudioSource;
  // Without `due` the voice starts now; with it, at due + OutputDelay().
  // `volume` is before the group's volume, which StartVoice multiplies in.
  static int StartVoice(AudioSource& source, const AudioClip& clip, float volume, SoundGroup group, bool loop,
                        bool oneShot, std::optional<double> due = std::nullopt);
  static void Register(AudioSource* s);
  static void Unregister(AudioSource* s);
};

}  // namespace hopsa
