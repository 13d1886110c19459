/*
 * Hands out rising voice ids and keeps each voice's state in a map, without producing sound. Both
 * play calls add a voice and then trim; later calls on a trimmed or unknown id do nothing or read
 * as silent.
 */
#include "platform/headless/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace hopsa {

int64_t RecordingAudioDevice::MixedUpTo() {
  // The buffer that starts at or before the clock has been mixed.
  const auto now = static_cast<int64_t>(std::floor(Time::timeAsDouble * kRate));
  // At 0.5 s the clock is at sample 24000, inside buffer 93, so the result is 94 * 256 = 24064.
  return (now / kBufferFrames + 1) * kBufferFrames;
}

ScheduledStart RecordingAudioDevice::PlayAt(const AudioClip& clip, float volume, bool loop, double startTime) {
  // A start time already mixed moves up to the first free sample.
  const int64_t sample = std::max<int64_t>(MixedUpTo(), std::llround(startTime * kRate));
  int id = next_++;
  voices_[id] = Voice{&clip, volume, loop, false, sample};
  Trim();
  return {id, sample, kRate};
}

int RecordingAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  int id = next_++;
  voices_[id] = Voice{&clip, volume, loop, false};
  Trim();
  return id;
}

void RecordingAudioDevice::Trim() {
  if (voices_.size() <= kMaxVoices) return;
  // The oldest voice goes, unless it is a loop still sounding (music).
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    // Ids rise, so the map runs oldest first. If only sounding loops are held, nothing is dropped
    // and the map exceeds kMaxVoices.
    if (!it->second.loop || it->second.stopped) {
      voices_.erase(it);
      return;
    }
  }
}
void RecordingAudioDevice::Stop(int voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.stopped = true;
}
void RecordingAudioDevice::SetVolume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}
float RecordingAudioDevice::Audible(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.stopped) return 0;
  return it->second.volume * master_;
}

}  // namespace hopsa
