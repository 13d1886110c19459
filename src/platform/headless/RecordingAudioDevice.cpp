#include "platform/headless/RecordingAudioDevice.h"

namespace hopsa {

int RecordingAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  int id = next_++;
  voices_[id] = Voice{&clip, volume, loop, false};
  return id;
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
