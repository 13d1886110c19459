#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSubsystem.h"

namespace hopsa {

// The desktop sound device on SDL2_mixer. Every voice is one mixer channel;
// a voice handle names its channel and the play that started there, so a
// handle to a sound that already ended never touches the sound that reuses
// its channel. Clips are decoded once (OGG or WAV) and kept by clip id.
// Only one device can be open at a time (SDL_mixer has one output).
class MixerAudioDevice : public IAudioDevice {
 public:
  struct Settings {
    int frequency = 48000;
    // Frames per mixer callback: 256 at 48 kHz is 5.3 ms, small enough for
    // rhythm play (bench/ measures it against the machine).
    int bufferFrames = 256;
    int voices = 32;
  };

  MixerAudioDevice();
  explicit MixerAudioDevice(Settings settings);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  // False when no sound output could be opened (see error()); plays then return 0.
  bool ok() const { return open_; }
  const std::string& error() const { return error_; }
  const Settings& settings() const { return settings_; }
  int obtainedFrequency() const { return obtainedFrequency_; }
  int obtainedChannels() const { return obtainedChannels_; }

  int Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;

  bool IsPlaying(int voice) const;
  int PlayingVoices() const;
  // The mixer volume (0..128) of a voice that is still playing, else -1.
  int VoiceVolume(int voice) const;

  static int MixerVolume(float volume);  // 0..1 -> 0..128

 private:
  Mix_Chunk* Chunk(const AudioClip& clip);
  int ChannelOf(int voice) const;  // -1 when the voice is no longer on its channel

  Settings settings_;
  std::unique_ptr<SdlSubsystem> audio_;
  bool mixInit_ = false;
  bool open_ = false;
  std::string error_;
  int obtainedFrequency_ = 0, obtainedChannels_ = 0;

  struct ClipSlot {
    SdlChunkPtr chunk;
    bool tried = false;
  };
  std::vector<ClipSlot> chunks_;   // by clip id
  std::vector<int> channelVoice_;  // the voice handle last started on each channel
  int serial_ = 0;
  bool warnedBusy_ = false;
};

}  // namespace hopsa
