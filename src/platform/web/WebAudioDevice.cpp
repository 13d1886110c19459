/*
 * Forwards playback to the JavaScript side, which knows clips by id and voices by number. Play and
 * PlayAt go through Prepare first, so a clip is registered before it is started.
 */
#include "platform/web/WebAudioDevice.h"

#include "engine/Time.h"
#include "platform/web/WebJs.h"

namespace hopsa {

bool WebAudioDevice::ok() const { return hopsa_audio_available() != 0; }

void WebAudioDevice::Prepare(const AudioClip& clip) {
  if (clip.id <= 0 || clip.file.empty()) return;
  const auto index = static_cast<size_t>(clip.id);
  if (index >= known_.size()) known_.resize(index + 1, 0);
  // Registration happens once per id, so a later clip with the same id keeps the first one's path.
  if (known_[index]) return;
  known_[index] = 1;
  hopsa_audio_register(clip.id, clip.path.c_str());
}

int WebAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  Prepare(clip);
  if (clip.id <= 0) return 0;
  return hopsa_audio_play(clip.id, volume, loop ? 1 : 0);
}

ScheduledStart WebAudioDevice::PlayAt(const AudioClip& clip, float volume, bool loop, double startTime) {
  Prepare(clip);
  if (clip.id <= 0) return {};
  // A start due at 10.25 in a frame at 10.20 is delayed by 0.05 s; one already past starts at
  // once.
  const double delay = startTime - Time::timeAsDouble;
  return {hopsa_audio_play_in(clip.id, volume, loop ? 1 : 0, delay > 0 ? delay : 0), -1, 0};
}

void WebAudioDevice::Stop(int voice) {
  // Play returns 0 for a clip without a valid id, and that value can be passed here harmlessly.
  if (voice > 0) hopsa_audio_stop(voice);
}

void WebAudioDevice::SetVolume(int voice, float volume) {
  if (voice > 0) hopsa_audio_volume(voice, volume);
}

void WebAudioDevice::SetMasterVolume(float volume) { hopsa_audio_master(volume); }

double WebAudioDevice::OutputLatency() const { return hopsa_audio_output_latency(); }

}  // namespace hopsa
