#include "engine/Audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"

namespace hopsa {
namespace {
struct AudioState {
  IAudioDevice* device = nullptr;
  float master = 1;
  std::array<float, kSoundGroups> groups{1, 1, 1};
  std::vector<AudioSource*> sources;
  // Listeners in the order they were added. While a play is being announced
  // the list is neither grown nor shrunk and no function in it is destroyed
  // (a listener may be removing itself): a removal marks its slot with id 0,
  // an addition waits in `added`. When the outermost announcement ends, marked
  // slots are dropped and the waiting listeners appended, so an added listener
  // hears the next sound, not the one being announced. Both lists keep their
  // capacity, so announcing allocates nothing once they have grown.
  using Listener = std::pair<int, std::function<void(const SoundPlay&)>>;
  std::vector<Listener> listeners;
  std::vector<Listener> added;
  int announcing = 0;
  int nextListener = 1;
  double allowance = Audio::kFrameAllowance;
  // The last kPaceFrames frame times, a ring (`paceCount` of them filled).
  std::array<float, Audio::kPaceFrames> pace{};
  int paceNext = 0, paceCount = 0;
  int lastPacedFrame = -1;
  int paceSkip = 0;  // frames still to leave out after a restart
};
void SettleListeners(AudioState& a) {
  auto& v = a.listeners;
  v.erase(std::remove_if(v.begin(), v.end(), [](const auto& l) { return l.first == 0; }), v.end());
  for (auto& l : a.added) v.push_back(std::move(l));
  a.added.clear();
}
AudioState& A() {
  static AudioState s;
  return s;
}
}  // namespace

void Audio::Device(IAudioDevice* device) {
  auto& a = A();
  if (a.device == device) return;
  a.device = device;
  if (device) device->SetMasterVolume(a.master);
}
IAudioDevice* Audio::Device() { return A().device; }

void Audio::SetMasterVolume(float volume) {
  auto& a = A();
  a.master = std::clamp(volume, 0.0f, 1.0f);
  if (a.device) a.device->SetMasterVolume(a.master);
}
float Audio::MasterVolume() { return A().master; }

void Audio::SetGroupVolume(SoundGroup group, float volume) {
  const int g = static_cast<int>(group);
  if (g < 0 || g >= kSoundGroups) {
    Log::Warning("Audio::SetGroupVolume: no sound group " + std::to_string(g));
    return;
  }
  auto& a = A();
  if (!std::isfinite(volume)) {
    Log::Warning("Audio::SetGroupVolume: volume of group " + std::to_string(g) + " is not a number; left as it was");
    return;
  }
  const float v = std::clamp(volume, 0.0f, 1.0f);
  if (a.groups[g] == v) return;
  a.groups[g] = v;
  for (AudioSource* s : a.sources) s->RegroupVoices(group);
}
float Audio::GroupVolume(SoundGroup group) {
  const int g = static_cast<int>(group);
  return g >= 0 && g < kSoundGroups ? A().groups[g] : 1.0f;
}

int Audio::AddPlayListener(std::function<void(const SoundPlay&)> listener) {
  auto& a = A();
  int id = a.nextListener++;
  (a.announcing ? a.added : a.listeners).emplace_back(id, std::move(listener));
  return id;
}
void Audio::RemovePlayListener(int id) {
  if (id <= 0) return;  // 0 marks a removed slot; never a listener's id
  auto& a = A();
  auto matches = [id](const auto& l) { return l.first == id; };
  // One added during this announcement is not being called: drop it now.
  a.added.erase(std::remove_if(a.added.begin(), a.added.end(), matches), a.added.end());
  if (a.announcing == 0) {
    a.listeners.erase(std::remove_if(a.listeners.begin(), a.listeners.end(), matches), a.listeners.end());
    return;
  }
  for (auto& l : a.listeners)
    if (matches(l)) l.first = 0;
}

void Audio::Register(AudioSource* s) { A().sources.push_back(s); }
void Audio::Unregister(AudioSource* s) {
  auto& v = A().sources;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

double Audio::OutputDelay() {
  auto& a = A();
  return a.allowance + (a.device ? a.device->MixAhead() : 0.0);
}

double Audio::FrameAllowance() { return A().allowance; }

void Audio::SetFrameAllowance(double seconds) {
  A().allowance = std::clamp(std::isfinite(seconds) ? seconds : kFrameAllowance, 0.0, kMaxFrameAllowance);
}

double Audio::FramePace() {
  auto& a = A();
  if (a.paceCount == 0) return kFrameAllowance;
  std::array<float, kPaceFrames> sorted{};
  std::copy_n(a.pace.begin(), a.paceCount, sorted.begin());
  const int at = (a.paceCount - 1) * 99 / 100;
  std::nth_element(sorted.begin(), sorted.begin() + at, sorted.begin() + a.paceCount);
  return static_cast<double>(sorted[static_cast<size_t>(at)]);
}

void Audio::RestartFramePace() {
  auto& a = A();
  a.paceNext = a.paceCount = 0;
  a.paceSkip = kPaceSettleFrames;
}

double Audio::AdoptFramePace() {
  const double before = A().allowance;
  if (A().paceCount < kMinPaceFrames) return before;
  SetFrameAllowance(FramePace());
  const double now = A().allowance;
  if (std::abs(now - before) > 0.0005) {
    char line[160];
    std::snprintf(line, sizeof line, "Sound delay %.2f ms (frame allowance %.2f ms, 99th percentile of recent frames)",
                  OutputDelay() * 1000.0, now * 1000.0);
    Log::Info(line);
  }
  return now;
}

int Audio::StartVoice(AudioSource& source, const AudioClip& clip, float sourceVolume, SoundGroup group, bool loop,
                      bool oneShot, std::optional<double> due) {
  auto& a = A();
  // In float, source first: with every group at 1 the device gets exactly
  // the source's volume, as before there were groups.
  const float volume = sourceVolume * GroupVolume(group);
  SoundPlay p;
  int voice = 0;
  if (due) {
    p.scheduled = true;
    p.due = *due;
    const double ahead = a.device ? a.device->MixAhead() : 0.0;
    p.startTime = *due + a.allowance + ahead;
    // The earliest start the device can still place: a frame that came more
    // than the allowance after the tick makes its sound late by the excess.
    const double earliest = Time::timeAsDouble + ahead;
    if (const double late = earliest - p.startTime; late > kLateTolerance) {
      char line[160];
      std::snprintf(line, sizeof line, "Sound %s due at %.4f s starts %.2f ms late: its frame came %.2f ms after it",
                    clip.name.c_str(), *due, late * 1000.0, (Time::timeAsDouble - *due) * 1000.0);
      Log::Warning(line);
      p.startTime = earliest;
    }
    if (a.device) {
      ScheduledStart s = a.device->PlayAt(clip, volume, loop, p.startTime);
      voice = s.voice;
      p.sample = s.sample;
      p.rate = s.rate;
    }
  } else {
    voice = a.device ? a.device->Play(clip, volume, loop) : 0;
  }
  p.time = Time::time;
  p.source = source.Name();
  p.clip = clip.name;
  p.volume = volume;
  p.master = a.master;
  p.group = group;
  p.oneShot = oneShot;
  p.loop = loop;
  if (Trace::Enabled()) {
    auto e = Trace::Event("sound");
    e.Str("source", p.source).Str("clip", p.clip).Num("volume", p.volume).Bool("oneShot", oneShot);
    if (p.sample >= 0) e.Int("sample", p.sample).Int("rate", p.rate);
    e.Emit();
  }
  ++a.announcing;
  for (auto& [id, listener] : a.listeners)
    if (id != 0 && listener) listener(p);
  if (--a.announcing == 0) SettleListeners(a);
  return voice;
}

void Audio::Step() {
  auto& a = A();
  // One frame time per stepped frame (its real length, before time scaling),
  // except the settling frames after a restart.
  if (Time::frameCount != a.lastPacedFrame && Time::frameCount > 0) {
    a.lastPacedFrame = Time::frameCount;
    if (a.paceSkip > 0) {
      --a.paceSkip;
    } else {
      a.pace[static_cast<size_t>(a.paceNext)] = Time::unscaledDeltaTime;
      a.paceNext = (a.paceNext + 1) % kPaceFrames;
      a.paceCount = std::min(a.paceCount + 1, kPaceFrames);
    }
  }
  for (size_t i = 0; i < a.sources.size(); ++i) {
    AudioSource* s = a.sources[i];
    if (s->pending_ && Time::timeAsDouble >= s->pendingAt_) {
      s->pending_ = false;
      s->StartMain();
    }
  }
}

void Audio::Reset() {
  auto& a = A();
  // Listeners belong to whoever added them (a backend's recorder survives a reset).
  a.master = 1;
  a.groups = {1, 1, 1};
  // A new world starts with the default allowance and measures its own pace.
  a.allowance = kFrameAllowance;
  a.paceNext = a.paceCount = 0;
  a.paceSkip = 0;
  a.lastPacedFrame = -1;
  if (a.device) a.device->SetMasterVolume(1);
}

// ---- AudioSource ----

void AudioSource::Awake() { Audio::Register(this); }
void AudioSource::Start() {
  if (playOnAwake) Play();
}
void AudioSource::OnDestroy() {
  Stop();
  if (auto* d = Audio::Device())
    for (const OneShotVoice& o : oneShotVoices_) d->Stop(o.voice);
  Audio::Unregister(this);
}
void AudioSource::OnDisable() { Stop(); }

const std::string& AudioSource::Name() const { return sourceName.empty() ? gameObject().name : sourceName; }

void AudioSource::StartMain() {
  if (auto* d = Audio::Device(); d && voice_) d->Stop(voice_);
  voice_ = 0;
  playing_ = false;
  if (!clip) return;
  voice_ = Audio::StartVoice(*this, *clip, volume, group, loop, false);
  startTime_ = Time::timeAsDouble;
  playing_ = true;
}

void AudioSource::Play() {
  pending_ = false;
  StartMain();
}

void AudioSource::PlayDelayed(float delay) {
  if (auto* d = Audio::Device(); d && voice_) d->Stop(voice_);
  voice_ = 0;
  playing_ = false;
  pending_ = true;
  pendingAt_ = Time::timeAsDouble + delay;
}

void AudioSource::Stop() {
  pending_ = false;
  if (auto* d = Audio::Device(); d && voice_) d->Stop(voice_);
  voice_ = 0;
  playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale, std::optional<SoundGroup> oneShotGroup) {
  if (!c) return;
  const float v = volume * volumeScale;
  const SoundGroup g = oneShotGroup.value_or(group);
  KeepOneShot(Audio::StartVoice(*this, *c, v, g, false, true), v, g);
}

void AudioSource::PlayOneShotAt(const AudioClip* c, float volumeScale, double dueTime,
                                std::optional<SoundGroup> oneShotGroup) {
  if (!c) return;
  const float v = volume * volumeScale;
  const SoundGroup g = oneShotGroup.value_or(group);
  KeepOneShot(Audio::StartVoice(*this, *c, v, g, false, true, dueTime), v, g);
}

void AudioSource::KeepOneShot(int v, float vol, SoundGroup g) {
  if (v) {
    // Keep only a handful of handles; the device frees finished voices itself.
    if (oneShotVoices_.size() >= 16) oneShotVoices_.erase(oneShotVoices_.begin());
    oneShotVoices_.push_back({v, vol, g});
  }
}

void AudioSource::RegroupVoices(SoundGroup changed) {
  IAudioDevice* d = Audio::Device();
  if (!d) return;
  const float gv = Audio::GroupVolume(changed);
  if (voice_ && group == changed) d->SetVolume(voice_, volume * gv);
  // A finished one-shot's handle may still be here; the device ignores it.
  for (const OneShotVoice& o : oneShotVoices_)
    if (o.group == changed) d->SetVolume(o.voice, o.volume * gv);
}

bool AudioSource::isPlaying() const {
  if (pending_) return true;
  if (!playing_ || !clip) return false;
  if (loop) return true;
  return Time::timeAsDouble < startTime_ + clip->length;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (auto* d = Audio::Device(); d && voice_) d->SetVolume(voice_, v * Audio::GroupVolume(group));
}

}  // namespace hopsa
