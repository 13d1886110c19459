#pragma once
#include <map>
#include <vector>

#include "engine/Audio.h"

namespace hopsa {

// A sound device that plays nothing and remembers every voice: which clip,
// its volume and loop flag, whether it was stopped, and the master volume.
class RecordingAudioDevice : public IAudioDevice {
 public:
  struct Voice {
    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool stopped = false;
  };
  int Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override { master_ = volume; }

  float master() const { return master_; }
  const std::map<int, Voice>& voices() const { return voices_; }
  // Loudness a listener would hear from a voice right now (0 when stopped).
  float Audible(int voice) const;

 private:
  std::map<int, Voice> voices_;
  int next_ = 1;
  float master_ = 1;
};

}  // namespace hopsa
