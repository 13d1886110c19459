#include "platform/sdl/MixerAudioDevice.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Log.h"

namespace hopsa {

int MixerAudioDevice::MixerVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

MixerAudioDevice::MixerAudioDevice() : MixerAudioDevice(Settings{}) {}

MixerAudioDevice::MixerAudioDevice(Settings s) : settings_(s) {
  settings_.voices = std::clamp(settings_.voices, 1, 256);
  audio_ = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
  if (!audio_->ok()) {
    error_ = "SDL audio could not start: " + audio_->error();
    return;
  }
  mixInit_ = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
  if (!mixInit_) Log::Warning(std::string("SDL_mixer has no OGG decoder: ") + Mix_GetError());
  // The exact rate and layout are asked for (the mixer converts); the device
  // may pick its own buffer size, which the mixer then follows.
  if (Mix_OpenAudioDevice(settings_.frequency, AUDIO_S16SYS, 2, settings_.bufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    error_ = std::string("Cannot open sound output: ") + Mix_GetError();
    return;
  }
  open_ = true;
  Uint16 format = 0;
  Mix_QuerySpec(&obtainedFrequency_, &format, &obtainedChannels_);
  Mix_AllocateChannels(settings_.voices);
  channelVoice_.assign(static_cast<size_t>(settings_.voices), 0);
}

MixerAudioDevice::~MixerAudioDevice() {
  if (open_) {
    Mix_HaltChannel(-1);
    chunks_.clear();  // chunks go before the device that plays them
    Mix_CloseAudio();
  }
  if (mixInit_) Mix_Quit();
}

Mix_Chunk* MixerAudioDevice::Chunk(const AudioClip& clip) {
  if (clip.id <= 0 || clip.file.empty()) return nullptr;  // a clip without a file plays silence
  auto index = static_cast<size_t>(clip.id);
  if (index >= chunks_.size()) chunks_.resize(index + 1);
  ClipSlot& slot = chunks_[index];
  if (!slot.tried) {
    slot.tried = true;
    slot.chunk.reset(Mix_LoadWAV(clip.file.c_str()));
    if (!slot.chunk) Log::Warning("Cannot load sound " + clip.file + ": " + Mix_GetError());
  }
  return slot.chunk.get();
}

int MixerAudioDevice::ChannelOf(int voice) const {
  // No channels before the mixer opens (or when it could not): no voice plays.
  if (voice <= 0 || channelVoice_.empty()) return -1;
  const size_t channel = static_cast<size_t>(voice - 1) % channelVoice_.size();
  return channelVoice_[channel] == voice ? static_cast<int>(channel) : -1;
}

int MixerAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  if (!open_) return 0;
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    if (!warnedBusy_) Log::Warning("All " + std::to_string(settings_.voices) + " sound voices are busy; a sound was skipped");
    warnedBusy_ = true;
    return 0;
  }
  Mix_Volume(channel, MixerVolume(volume));
  // handle = serial * voices + channel + 1: unique per play, and it names its channel.
  if (serial_ >= (INT_MAX - settings_.voices) / settings_.voices) serial_ = 0;
  int voice = serial_++ * settings_.voices + channel + 1;
  channelVoice_[static_cast<size_t>(channel)] = voice;
  return voice;
}

void MixerAudioDevice::Stop(int voice) {
  if (int ch = ChannelOf(voice); open_ && ch >= 0) {
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = 0;
  }
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
  if (int ch = ChannelOf(voice); open_ && ch >= 0) Mix_Volume(ch, MixerVolume(volume));
}

void MixerAudioDevice::SetMasterVolume(float volume) {
  if (open_) Mix_MasterVolume(MixerVolume(volume));
}

bool MixerAudioDevice::IsPlaying(int voice) const {
  int ch = ChannelOf(voice);
  return open_ && ch >= 0 && Mix_Playing(ch) != 0;
}

int MixerAudioDevice::PlayingVoices() const { return open_ ? Mix_Playing(-1) : 0; }

int MixerAudioDevice::VoiceVolume(int voice) const {
  return IsPlaying(voice) ? Mix_Volume(ChannelOf(voice), -1) : -1;
}

}  // namespace hopsa
