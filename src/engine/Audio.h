#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"

namespace hopsa {

// The sound device a backend provides. Voices are started, stopped and
// re-volumed by handle; the master volume scales all of them, live.
class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;  // 0 = could not play
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

// One sound that started: what the trace and the tests read.
struct SoundPlay {
  double time = 0;
  std::string source;
  std::string clip;
  float volume = 1;   // the source's volume times the one-shot scale
  float master = 1;   // the master volume at that moment
  bool oneShot = false;
  bool loop = false;
};

// A sound source on a game object. Play restarts its clip (cutting what it
// played); PlayDelayed starts it after a delay; one-shots overlap and are not
// stopped by Play or Stop.
class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  std::string sourceName;  // name in the trace; the object's name when empty

  void Play();
  void PlayDelayed(float delay);
  void Stop();
  void PlayOneShot(const AudioClip* oneShotClip, float volumeScale = 1);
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
  void StartMain();
  int voice_ = 0;
  bool pending_ = false;
  double pendingAt_ = 0;
  double startTime_ = 0;
  bool playing_ = false;
  std::vector<int> oneShotVoices_;
};

// Sound bookkeeping: the device, the master volume, delayed starts, and the
// record of every sound played.
class Audio {
 public:
  static void Device(IAudioDevice* device);
  static IAudioDevice* Device();
  static void SetMasterVolume(float volume);
  static float MasterVolume();
  static int AddPlayListener(std::function<void(const SoundPlay&)> listener);
  static void RemovePlayListener(int id);
  static void Step();   // starts delayed plays that are due
  static void Reset();

 private:
  friend class AudioSource;
  static int StartVoice(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot);
  static void Register(AudioSource* s);
  static void Unregister(AudioSource* s);
};

}  // namespace hopsa
