#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Audio.h"

namespace hopsa {

// A sound device that plays nothing and remembers its voices: which clip,
// its volume and loop flag, whether it was stopped, and the master volume.
// It keeps the clock of a mixer at kRate that renders kBufferFrames at a
// time in step with the manual engine clock: sample = engine time x kRate,
// and a buffer is mixed as soon as the clock reaches its start, so a
// scheduled voice can be placed on any sample at least one buffer ahead.
// It keeps the newest kMaxVoices voices (and every loop still sounding), so
// a long headless run stays bounded; an older voice reads as silent.
class RecordingAudioDevice : public IAudioDevice {
 public:
  static constexpr size_t kMaxVoices = 1024;
  static constexpr int kRate = 48000;
  static constexpr int kBufferFrames = 256;
  struct Voice {
    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool stopped = false;
    int64_t startSample = -1;  // where it sounds; -1 for one started "now"
  };
  int Play(const AudioClip& clip, float volume, bool loop) override;
  ScheduledStart PlayAt(const AudioClip& clip, float volume, bool loop, double startTime) override;
  double MixAhead() const override { return static_cast<double>(kBufferFrames) / kRate; }
  // The first sample not yet mixed at the current engine time.
  static int64_t MixedUpTo();
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override { master_ = volume; }

  float master() const { return master_; }
  const std::map<int, Voice>& voices() const { return voices_; }
  // Loudness a listener would hear from a voice right now (0 when stopped).
  float Audible(int voice) const;

 private:
  void Trim();  // drops the oldest voice past kMaxVoices
  std::map<int, Voice> voices_;
  int next_ = 1;
  float master_ = 1;
};

}  // namespace hopsa
