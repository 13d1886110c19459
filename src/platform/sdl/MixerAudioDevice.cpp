/*
 * Mixes decoded clips into SDL_mixer's output stream frame by frame, so that a sound can begin
 * inside a buffer. Play and PlayAt load a clip and put a Voice into a free slot; the audio
 * thread's call-back then runs MixInto, which adds the voices to the stream and advances mixed_,
 * the clock that scheduled starts are converted to. The two sides share the voices, the volumes
 * and that clock under mutex_. A clip is loaded before the lock is taken, and teardown unhooks the
 * call-back before it releases voices, chunks and device.
 */
#include "platform/sdl/MixerAudioDevice.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"

namespace hopsa {

namespace {
constexpr int kBytesPerFrame = 4;  // 16-bit stereo

const char* FormatName(Uint16 f) {
  switch (f) {
    case AUDIO_S16LSB: return "S16LSB";
    case AUDIO_S16MSB: return "S16MSB";
    case AUDIO_F32LSB: return "F32LSB";
    case AUDIO_S32LSB: return "S32LSB";
    case AUDIO_U8: return "U8";
    default: return "other";
  }
}
}  // namespace

// Rounds to the nearest step after clamping, so 0.5 gives 64 and 1.7 gives 128. MixInto's divisor
// and the range of its 32-bit sums rely on the result staying within 0..128.
int MixerAudioDevice::MixerVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

MixerAudioDevice::Settings MixerAudioDevice::FromPreferences() {
  Settings s;
  IPreferences& prefs = Services::Preferences();
  if (!prefs.HasKey(kBufferPreference)) return s;
  const int frames = prefs.GetInt(kBufferPreference, s.bufferFrames);
  // A power of two shares no bit with the number below it: 512 & 511 is 0, while 300 & 299 is 256
  // and is refused. The test for > 0 comes first because 0 would pass the bit test.
  const bool powerOfTwo = frames > 0 && (frames & (frames - 1)) == 0;
  if (powerOfTwo && frames >= 256 && frames <= 4096)
    s.bufferFrames = frames;
  else
    Log::Warning(std::string("Preference ") + kBufferPreference + " is " + std::to_string(frames) +
                 "; allowed are 256, 512, 1024, 2048 and 4096 frames; the sound output uses 256");
  return s;
}

MixerAudioDevice::MixerAudioDevice() : MixerAudioDevice(FromPreferences()) {}

MixerAudioDevice::MixerAudioDevice(Settings s) : settings_(s) {
  // At least one voice keeps SlotOf and Start from dividing by zero. At most 256 keeps the sum in
  // scratch_ inside 32 bits: 256 voices x 32768 x volume 128 is 2^30.
  settings_.voices = std::clamp(settings_.voices, 1, 256);
  audio_ = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
  if (!audio_->ok()) {
    error_ = "SDL audio could not start: " + audio_->error();
    return;
  }
  mixInit_ = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
  if (!mixInit_) Log::Warning(std::string("SDL_mixer has no OGG decoder: ") + Mix_GetError());
  // The exact layout and buffer are asked for (SDL converts); only the rate may
  // differ from the asked one.
  if (Mix_OpenAudioDevice(settings_.frequency, AUDIO_S16SYS, 2, settings_.bufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    error_ = std::string("Cannot open sound output: ") + Mix_GetError();
    return;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&obtainedFrequency_, &format, &obtainedChannels_);
  obtainedFormat_ = format;
  // MixInto treats the stream as interleaved 16-bit pairs in the machine's byte order, so another
  // layout would be misread. The device is closed right here because the destructor closes it only
  // when open_ is set.
  if (format != AUDIO_S16SYS || obtainedChannels_ != 2) {
    error_ = std::string("Sound output opened as ") + FormatName(format) + " with " +
             std::to_string(obtainedChannels_) + " channels, not 16-bit stereo";
    Mix_CloseAudio();
    return;
  }
  open_ = true;
  Mix_AllocateChannels(0);  // SDL_mixer's own channels stay unused: the voices are mixed here
  voices_.assign(static_cast<size_t>(settings_.voices), Voice{});
  // Sized ahead for at least 4096 stereo frames, so that the audio thread normally has no need to
  // allocate.
  scratch_.assign(static_cast<size_t>(std::max(settings_.bufferFrames, 4096)) * 2, 0);
  if (!settings_.manualMix) {
    // Hooked only after voices_ and scratch_ have their size: the call-back may run on the audio
    // thread at once.
    Mix_SetPostMix(&MixerAudioDevice::PostMix, this);
    // The first call-back shows the buffer SDL really delivers.
    for (int waited = 0; waited < 200 && callbackFrames() == 0; ++waited) SDL_Delay(1);
  }
  char line[240];
  const char* driver = SDL_GetCurrentAudioDriver();
  std::snprintf(line, sizeof line,
                "Sound output: %s driver, %d Hz, %s, %d channels, %d-frame buffer asked, %d delivered "
                "(%.2f ms); machine sounds start %.2f ms after their tick until a count-in takes the frame pace",
                driver ? driver : "no", obtainedFrequency_, FormatName(format), obtainedChannels_,
                settings_.bufferFrames, callbackFrames(),
                1000.0 * std::max(settings_.bufferFrames, callbackFrames()) / obtainedFrequency_,
                1000.0 * (Audio::FrameAllowance() + MixAhead()));
  Log::Info(line);
}

// Works after a failed start too: open_ guards what needs a running device, while mixInit_ is
// undone on its own, since the decoder may have loaded before the output failed to open. audio_ is
// a member, so it is released only after this body has run.
MixerAudioDevice::~MixerAudioDevice() {
  if (open_) {
    Mix_SetPostMix(nullptr, nullptr);  // waits for a call-back in progress
    {
      std::lock_guard lock(mutex_);
      voices_.clear();
    }
    chunks_.clear();  // chunks go before the device that plays them
    Mix_CloseAudio();
  }
  if (mixInit_) Mix_Quit();
}

// Length of one buffer in seconds, from the larger of the asked and the delivered size: 256 frames
// at 48000 Hz give 5.33 ms. Until a call-back has come the delivered size is 0 and the asked one
// counts.
double MixerAudioDevice::MixAhead() const {
  if (!open_ || obtainedFrequency_ <= 0) return 0;
  return static_cast<double>(std::max(settings_.bufferFrames, callbackFrames())) / obtainedFrequency_;
}

void MixerAudioDevice::SetMixObserver(MixObserver observer, void* user) {
  std::lock_guard lock(mutex_);
  observer_ = observer;
  observerUser_ = user;
}

void SDLCALL MixerAudioDevice::PostMix(void* self, Uint8* stream, int len) {
  auto* d = static_cast<MixerAudioDevice*>(self);
  const uint64_t begin = SDL_GetPerformanceCounter();
  const int frames = len / kBytesPerFrame;
  int expected = 0;
  // The exchange succeeds only while the value is still 0, so the first call-back's size stays and
  // later ones leave it alone.
  d->callbackFrames_.compare_exchange_strong(expected, frames, std::memory_order_acq_rel);
  d->MixInto(reinterpret_cast<int16_t*>(stream), frames, begin);
  // MixInto has released the lock by now; mutex_ is not recursive, so it could not be held across
  // that call. The observer runs under it and must not call a method of this device that locks it
  // again. In return, once SetMixObserver comes back, the previous observer is no longer running.
  std::lock_guard lock(d->mutex_);
  if (d->observer_) d->observer_(d->observerUser_, begin, SDL_GetPerformanceCounter(), frames);
}

void MixerAudioDevice::MixInto(int16_t* out, int frames, uint64_t begin) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  if (begin) lastCallback_ = begin;
  const size_t values = static_cast<size_t>(frames) * 2;
  if (scratch_.size() < values) scratch_.resize(values);  // only for a buffer larger than any asked for
  std::fill(scratch_.begin(), scratch_.begin() + static_cast<long>(values), 0);
  const int64_t first = mixed_;
  for (Voice& v : voices_) {
    if (!v.handle) continue;
    const int64_t clipFrames = static_cast<int64_t>(v.chunk->alen) / kBytesPerFrame;
    // An empty clip is dropped here, since a looping one would never advance i and would hold the
    // audio thread in the loop below.
    if (clipFrames <= 0) {
      v = Voice{};
      continue;
    }
    // Offset of the voice's first frame in this buffer: with first = 1000, a start of 1100 leaves
    // 100 frames silent and mixes the other 156 of 256. A voice that began earlier gives a
    // negative difference, hence 0, and goes on from v.played.
    int64_t i = std::max<int64_t>(0, v.start - first);
    if (i >= frames) continue;  // starts in a later buffer
    const auto* src = reinterpret_cast<const int16_t*>(v.chunk->abuf);
    while (i < frames) {
      if (v.played >= clipFrames) {
        if (!v.loop) break;
        v.played = 0;
      }
      // The run ends at the buffer's or the clip's end, whichever is nearer. A loop of 100 frames
      // fills a 256-frame buffer in runs of 100, 100 and 56, and the next buffer resumes at frame
      // 56.
      const int64_t n = std::min<int64_t>(frames - i, clipFrames - v.played);
      const int16_t* s = src + v.played * 2;
      int32_t* d = scratch_.data() + i * 2;
      for (int64_t k = 0; k < n * 2; ++k) d[k] += s[k] * v.volume;
      i += n;
      v.played += n;
    }
    if (!v.loop && v.played >= clipFrames) v = Voice{};  // a one-shot that ended frees its slot
  }
  // Voice volumes are 0..128 and so is the master: divide by 128 x 128.
  for (size_t k = 0; k < values; ++k) {
    // Widened to 64 bits because the sum times the master volume can pass 32 bits. A sample of
    // 16000 at voice volume 64 and master 128 comes out as 16000 x 64 x 128 / 16384 = 8000.
    const int64_t mixedValue = (static_cast<int64_t>(scratch_[k]) * master_) / (MIX_MAX_VOLUME * MIX_MAX_VOLUME);
    // Added to what the stream already holds; a total outside 16 bits is held at the limit, where
    // a plain cast would wrap around.
    const int64_t sum = out[k] + mixedValue;
    out[k] = static_cast<int16_t>(std::clamp<int64_t>(sum, INT16_MIN, INT16_MAX));
  }
  mixed_ += frames;
}

Mix_Chunk* MixerAudioDevice::Chunk(const AudioClip& clip) {
  if (clip.id <= 0 || clip.file.empty()) return nullptr;  // a clip without a file plays silence
  auto index = static_cast<size_t>(clip.id);
  if (index >= chunks_.size()) chunks_.resize(index + 1);
  ClipSlot& slot = chunks_[index];
  // One attempt per clip id: a file that fails to load is warned about once and afterwards gives
  // null without touching the disk.
  if (!slot.tried) {
    slot.tried = true;
    slot.chunk.reset(Mix_LoadWAV(clip.file.c_str()));
    if (!slot.chunk) Log::Warning("Cannot load sound " + clip.file + ": " + Mix_GetError());
  }
  return slot.chunk.get();
}

// Undoes the handle formula in Start: with 32 voices, handle 70 gives (70 - 1) % 32 = slot 5. The
// slot must still hold exactly that handle, otherwise the sound has ended and the answer is -1.
int MixerAudioDevice::SlotOf(int voice) const {
  if (voice <= 0 || voices_.empty()) return -1;
  const size_t slot = static_cast<size_t>(voice - 1) % voices_.size();
  return voices_[slot].handle == voice ? static_cast<int>(slot) : -1;
}

int MixerAudioDevice::Start(const Mix_Chunk* chunk, float volume, bool loop, int64_t startFrame) {
  // lock held; startFrame is never before the next frame to mix
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.handle == 0; });
  if (free == voices_.end()) {
    if (!warnedBusy_) Log::Warning("All " + std::to_string(settings_.voices) + " sound voices are busy; a sound was skipped");
    warnedBusy_ = true;
    return 0;
  }
  const int slot = static_cast<int>(free - voices_.begin());
  // handle = serial * voices + slot + 1: unique per play, and it names its slot.
  if (serial_ >= (INT_MAX - settings_.voices) / settings_.voices) serial_ = 0;
  // With 32 voices, serial 2 in slot 5 gives 2 x 32 + 5 + 1 = 70. The + 1 keeps 0 free to mean no
  // voice, and the reset above keeps the product within int.
  const int handle = serial_++ * settings_.voices + slot + 1;
  *free = Voice{handle, chunk, startFrame, 0, MixerVolume(volume), loop};
  return handle;
}

// A clip is decoded before the voices' lock is taken: SDL_mixer's load locks
// the audio device, whose call-back in turn waits for the voices' lock.
int MixerAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  if (!open_) return 0;
  const Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return 0;
  std::lock_guard lock(mutex_);
  return Start(chunk, volume, loop, mixed_);  // as soon as possible: the next buffer
}

// Example at 48000 Hz: 48256 frames mixed, the last call-back 2 ms ago (96 frames) and engine time
// 1.0 s give a clock of 48352 and an offset of 352. A first play asked for 1.01 s then lands on
// frame 48480 + 352 = 48832.
int64_t MixerAudioDevice::EngineToMix(double engineTime) {
  const double rate = obtainedFrequency_;
  const double now = Time::timeAsDouble;
  // Where the mix clock stands now: the frames mixed, plus the time since the
  // last call-back began (it mixed ahead by its own length), at most one more buffer.
  double clock = static_cast<double>(mixed_);
  if (lastCallback_ != 0) {
    const double since = static_cast<double>(SDL_GetPerformanceCounter() - lastCallback_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    // The cap stops the estimate from running on when call-backs stall. With manualMix the
    // delivered size stays 0, so nothing is added.
    clock += std::clamp(since * rate, 0.0, static_cast<double>(callbackFrames()));
  }
  const double measured = clock - now * rate;
  if (!synced_ || std::abs(measured - offset_) > kResyncSeconds * rate) {
    if (synced_) {
      char line[120];
      std::snprintf(line, sizeof line, "Sound clock re-synchronised with the game clock by %.1f ms",
                    (measured - offset_) / rate * 1000.0);
      Log::Info(line);
    }
    offset_ = measured;
    synced_ = true;
  } else {
    // Half a second after the last update the offset may move by 2 samples at most. If engine time
    // went backwards the step is 0 and the offset stays put.
    const double step = kSlewPerSecond * std::max(0.0, now - lastSync_);
    offset_ += std::clamp(measured - offset_, -step, step);
  }
  lastSync_ = now;
  return std::llround(engineTime * rate + offset_);
}

ScheduledStart MixerAudioDevice::PlayAt(const AudioClip& clip, float volume, bool loop, double startTime) {
  if (!open_) return {};
  const Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return {};
  std::lock_guard lock(mutex_);
  // Converted under the same lock as the comparison and Start, so the call-back cannot mix past
  // the frame in between. The returned frame is the one really used, also after a late start.
  int64_t frame = EngineToMix(startTime);
  if (frame < mixed_) {
    ++lateStarts_;  // its sample is already mixed: the next one that is not
    frame = mixed_;
  }
  const int handle = Start(chunk, volume, loop, frame);
  if (!handle) return {};
  return {handle, frame, obtainedFrequency_};
}

void MixerAudioDevice::Stop(int voice) {
  std::lock_guard lock(mutex_);
  // A handle whose sound has ended yields -1 and nothing happens. A live voice falls silent from
  // the next buffer on, without a fade.
  if (int slot = SlotOf(voice); open_ && slot >= 0) voices_[static_cast<size_t>(slot)] = Voice{};
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
  std::lock_guard lock(mutex_);
  if (int slot = SlotOf(voice); open_ && slot >= 0) voices_[static_cast<size_t>(slot)].volume = MixerVolume(volume);
}

void MixerAudioDevice::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  // Applied to the finished sum in MixInto, so it also changes sounds already playing, from the
  // next buffer.
  master_ = MixerVolume(volume);
}

int MixerAudioDevice::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

// Also true for a scheduled voice whose start still lies ahead, because its slot is taken from the
// moment of the play call.
bool MixerAudioDevice::IsPlaying(int voice) const {
  std::lock_guard lock(mutex_);
  return open_ && SlotOf(voice) >= 0;
}

int MixerAudioDevice::PlayingVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.handle != 0; }));
}

int MixerAudioDevice::VoiceVolume(int voice) const {
  std::lock_guard lock(mutex_);
  int slot = SlotOf(voice);
  return open_ && slot >= 0 ? voices_[static_cast<size_t>(slot)].volume : -1;
}

int64_t MixerAudioDevice::MixedFrames() const {
  std::lock_guard lock(mutex_);
  return mixed_;
}

int64_t MixerAudioDevice::StartSample(int voice) const {
  std::lock_guard lock(mutex_);
  int slot = SlotOf(voice);
  // A loop that wraps resets played but not start, so this remains the frame of the first pass.
  return open_ && slot >= 0 ? voices_[static_cast<size_t>(slot)].start : -1;
}

}  // namespace hopsa
