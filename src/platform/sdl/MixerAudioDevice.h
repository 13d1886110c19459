#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSubsystem.h"

namespace hopsa {

// The desktop sound device. SDL2_mixer opens the output and decodes the
// clips (OGG or WAV, converted to the output's format once and kept by clip
// id); the voices are mixed here, in the mixer's post-mix call-back, because
// a voice must be able to start on any sample of a buffer: a scheduled sound
// starts on the sample that matches its engine time, not at the next buffer.
//
// The mix clock counts the frames mixed since the device opened. The engine
// clock maps onto it by an offset measured at every scheduled play (the
// frames mixed plus the time since the last call-back, minus the engine time);
// the offset follows slow drift by at most kSlewPerSecond samples per second,
// so the spacing of scheduled sounds stays exact, and jumps only when the two
// clocks part by more than kResyncSeconds (a stalled window, a time-scale
// change), which is logged.
//
// A voice handle names its slot and the play that started there, so a handle
// to a sound that already ended never touches the sound that reuses its slot.
// Only one device can be open at a time (SDL_mixer has one output).
class MixerAudioDevice : public IAudioDevice {
 public:
  struct Settings {
    int frequency = 48000;
    // Frames per mixer call-back: 256 at 48 kHz is 5.3 ms, small enough for
    // rhythm play (bench/ measures it against the machine).
    int bufferFrames = 256;
    int voices = 32;
    // Tests and benchmarks: no call-back is hooked; whoever holds the device
    // calls MixInto. Without a call-back time the mix clock reads as exactly
    // the frames mixed.
    bool manualMix = false;
  };
  static constexpr double kSlewPerSecond = 4.0;  // samples; about 80 ppm at 48 kHz
  static constexpr double kResyncSeconds = 0.05;

  // Told at the end of every mixer call-back, on the audio thread: when it
  // began and ended (SDL performance counter) and how many frames it mixed.
  using MixObserver = void (*)(void* user, uint64_t begin, uint64_t end, int frames);

  // The preference that raises the buffer on a machine where 256 frames drop
  // out: a power of two from 256 to 4096 frames.
  static constexpr const char* kBufferPreference = "soundBufferFrames";
  // The default settings with the buffer from the preference store (a value
  // outside those allowed is refused with a warning; 256 is used).
  static Settings FromPreferences();

  MixerAudioDevice();  // with FromPreferences()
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
  uint16_t obtainedFormat() const { return obtainedFormat_; }
  // Frames of the first call-back (0 if none came yet): the buffer SDL really delivers.
  int callbackFrames() const { return callbackFrames_.load(std::memory_order_acquire); }

  int Play(const AudioClip& clip, float volume, bool loop) override;
  ScheduledStart PlayAt(const AudioClip& clip, float volume, bool loop, double startTime) override;
  double MixAhead() const override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;

  bool IsPlaying(int voice) const;
  int PlayingVoices() const;
  // The mixer volume (0..128) of a voice that is still playing, else -1.
  int VoiceVolume(int voice) const;
  int MasterVolume() const;  // 0..128
  // The first frame of the mix clock not yet mixed.
  int64_t MixedFrames() const;
  // The sample a voice starts on, or -1 when it is no longer playing.
  int64_t StartSample(int voice) const;
  // Scheduled starts that came too late for their sample and began at the next unmixed one.
  int lateStarts() const { return lateStarts_; }

  void SetMixObserver(MixObserver observer, void* user);

  static int MixerVolume(float volume);  // 0..1 -> 0..128

  // Adds the next `frames` stereo frames of the mix clock (the active voices)
  // into `out` and advances the clock; finished one-shots free their slot.
  // The post-mix call-back calls it; tests with manualMix call it themselves.
  // `begin` (the call-back's start, performance counter) dates the mix clock.
  void MixInto(int16_t* out, int frames, uint64_t begin = 0);

 private:
  struct Voice {
    int handle = 0;  // 0 = free slot
    const Mix_Chunk* chunk = nullptr;
    int64_t start = 0;   // mix-clock frame of its first sample
    int64_t played = 0;  // frames of the clip already mixed
    int volume = MIX_MAX_VOLUME;
    bool loop = false;
  };
  static void SDLCALL PostMix(void* self, Uint8* stream, int len);
  Mix_Chunk* Chunk(const AudioClip& clip);
  int SlotOf(int voice) const;  // -1 when the voice no longer holds its slot (lock held)
  int Start(const Mix_Chunk* chunk, float volume, bool loop, int64_t startFrame);
  int64_t EngineToMix(double engineTime);  // lock held

  Settings settings_;
  std::unique_ptr<SdlSubsystem> audio_;
  bool mixInit_ = false;
  bool open_ = false;
  std::string error_;
  int obtainedFrequency_ = 0, obtainedChannels_ = 0;
  uint16_t obtainedFormat_ = 0;

  struct ClipSlot {
    SdlChunkPtr chunk;
    bool tried = false;
  };
  std::vector<ClipSlot> chunks_;  // by clip id; main thread only (a chunk itself never moves)

  mutable std::mutex mutex_;  // guards everything below
  std::vector<Voice> voices_;
  std::vector<int32_t> scratch_;
  int master_ = MIX_MAX_VOLUME;
  int64_t mixed_ = 0;            // frames mixed so far
  uint64_t lastCallback_ = 0;    // performance counter at the last call-back's start
  bool synced_ = false;
  double offset_ = 0;            // mix frame = engine time x rate + offset
  double lastSync_ = 0;          // engine time of the last offset update
  MixObserver observer_ = nullptr;
  void* observerUser_ = nullptr;

  std::atomic<int> callbackFrames_{0};
  int serial_ = 0;
  int lateStarts_ = 0;
  bool warnedBusy_ = false;
};

}  // namespace hopsa
