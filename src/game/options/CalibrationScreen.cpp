#include "game/options/CalibrationScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "game/options/PlayerOptions.h"

namespace hopsa {
namespace {
constexpr float kMaxOffsetMs = 250;  // what PlayerOptions keeps
constexpr const char* kClickSource = "calibration";

std::string Millis(float ms) {
  const long whole = std::lround(ms);
  char text[32];
  std::snprintf(text, sizeof text, whole > 0 ? "+%ld ms" : "%ld ms", whole);
  return text;
}

// " ±6" after a measured value: how far the round's taps scattered (ms).
std::string Spread(float spreadMs) {
  if (spreadMs < 0) return "";
  return " \u00b1" + std::to_string(static_cast<int>(std::lround(spreadMs)));
}

}  // namespace

void CalibrationScreen::Awake() {
  // The click is the metronome: it belongs with the rhythm, under the music volume.
  clicks_ = &gameObject().AddComponent<AudioSource>([](AudioSource& a) {
    a.sourceName = kClickSource;
    a.group = SoundGroup::Music;
  });
  click_ = Resources::LoadClip("Sounds/Metronome");
  if (!click_) Log::Warning("Calibration: Sounds/Metronome is missing; the sound round has no click");
  Ref<CalibrationScreen> self = this;
  // The beat is where the device placed the click (a late frame places it later).
  listener_ = Audio::AddPlayListener([self](const SoundPlay& p) {
    if (CalibrationScreen* s = self.get(); s && s->phase_ == Phase::Audio && p.scheduled && p.source == kClickSource)
      s->round_.AddBeat(p.startTime);
  });
}

void CalibrationScreen::Start() {
  // The rounds need quiet: the menu music starts again on the way home.
  if (quietMusic) quietMusic();
  if (GameObject* layer = roundLayer.get()) layer->SetActive(false);
  if (Button* b = startButton.get()) b->Select();
  ShowValues();
}

void CalibrationScreen::OnDestroy() {
  Audio::RemovePlayListener(listener_);
  listener_ = 0;
  if (phase_ != Phase::Idle) EventSystem::SetKeyboardNavigation(true);
}

void CalibrationScreen::StartRounds() {
  if (phase_ != Phase::Idle) return;
  BeginRound(Phase::Audio);
}

void CalibrationScreen::BeginRound(Phase phase) {
  phase_ = phase;
  round_.Clear();
  taps_ = 0;
  nextBeat_ = 0;
  flashOffAt_ = -1;
  roundStart_ = Time::timeAsDouble + kLeadIn;
  const double last = roundStart_ + (calibration::kBeats - 1) * kBeat;
  // The last beat's taps may come up to three quarters of a beat after it.
  phaseEnd_ = last + 0.75 * kBeat + (phase == Phase::Audio ? Audio::OutputDelay() : 0.0);
  // The round takes the arrows, Return and the pad for taps, not for the menu.
  EventSystem::SetKeyboardNavigation(false);
  if (GameObject* layer = roundLayer.get()) layer->SetActive(true);
  if (GameObject* idle = idleLayer.get()) idle->SetActive(false);
  if (GameObject* mark = flashMark.get()) mark->SetActive(false);
  if (GameObject* speaker = roundLayer ? roundLayer->FindChild("Speaker") : nullptr)
    speaker->SetActive(phase == Phase::Audio);
  if (Text* t = roundText.get())
    t->text = phase == Phase::Audio ? "Ťukej spolu s cvaknutím" : "Ťukej, když blikne hvězdička";
  ShowTaps();
  Log::Info(phase == Phase::Audio ? "Calibration: sound round started" : "Calibration: picture round started");
}

void CalibrationScreen::Tap(double pressTime) {
  if (phase_ != Phase::Audio && phase_ != Phase::Visual) return;
  // A tap is measured on the clock the level judges by: the press's own
  // time when the player judges by timestamp, else the frame's, so the
  // stored offset takes out exactly the lateness the judging would see.
  round_.Tap(PlayerOptions::Current().judgeByTimestamp ? pressTime : Time::timeAsDouble);
  ++taps_;
  ShowTaps();
}

void CalibrationScreen::Update() {
  const double now = Time::timeAsDouble;
  if (cancelled_) {
    // A frame after the cancel, so the home button (hidden with the rest)
    // does not take the same Escape as its own.
    cancelled_ = false;
    ShowIdle();
    if (Text* t = status.get()) t->text = "Přerušeno. Začít můžete znovu.";
    if (Button* b = startButton.get()) b->Select();
    return;
  }
  if (phase_ == Phase::Idle) return;
  // Escape, or the pad's Back or Start, stops the round (unless bound as an
  // input: B is low's button by default).
  const PlayerOptions& o = PlayerOptions::Current();
  const auto bound = [&o](Key k) { return k == o.highKey || k == o.lowKey || k == o.highButton || k == o.lowButton; };
  bool stop = false;
  for (Key k : {Key::Escape, Key::PadBack, Key::PadStart}) stop = stop || (hopsa::Input::GetKeyDown(k) && !bound(k));
  if (stop) {
    Log::Info("Calibration: round stopped");
    phase_ = Phase::Idle;
    cancelled_ = true;
    return;
  }
  if (phase_ == Phase::Pause) {
    if (now >= phaseEnd_) BeginRound(Phase::Visual);
    return;
  }
  // The beats that are due: the click is scheduled at its tick (it sounds
  // at tick + the output delay, on its sample); the mark lights in the
  // frame that reaches its time, and that frame's time is the beat.
  while (nextBeat_ < calibration::kBeats && now >= roundStart_ + nextBeat_ * kBeat) {
    const double due = roundStart_ + nextBeat_ * kBeat;
    ++nextBeat_;
    if (phase_ == Phase::Audio) {
      if (AudioSource* source = clicks_.get(); source && click_)
        source->PlayOneShotAt(click_, 1, due);
      else
        round_.AddBeat(due + Audio::OutputDelay());
    } else if (nextBeat_ == calibration::kBeats || now < roundStart_ + nextBeat_ * kBeat) {
      // Only the newest of beats a stalled frame skipped over is shown.
      if (GameObject* mark = flashMark.get()) mark->SetActive(true);
      flashOffAt_ = now + kFlash;
      round_.AddBeat(now);
    }
  }
  if (flashOffAt_ >= 0 && now >= flashOffAt_) {
    if (GameObject* mark = flashMark.get()) mark->SetActive(false);
    flashOffAt_ = -1;
  }
  // Either input's key or gamepad button is a tap (once a frame).
  for (Key k : {o.highKey, o.lowKey, o.highButton, o.lowButton})
    if (Input::GetKeyDown(k)) {
      Tap(Input::GetKeyDownTime(k));
      break;
    }
  if (now >= phaseEnd_) EndRound();
}

void CalibrationScreen::EndRound() {
  const bool sound = phase_ == Phase::Audio;
  last_ = round_.Evaluate();
  char line[160];
  std::snprintf(line, sizeof line, "Calibration: %s round %s, offset %.1f ms, spread %.1f ms, %d taps",
                sound ? "sound" : "picture", calibration::VerdictName(last_.verdict), last_.offsetMs, last_.spreadMs,
                last_.taps);
  Log::Info(line);
  if (GameObject* mark = flashMark.get()) mark->SetActive(false);
  if (!last_.accepted()) {
    Refuse(sound ? "Ťukej přesně s cvaknutím, zkusíme to znovu." : "Ťukej přesně, když hvězdička blikne, zkusíme to znovu.",
           sound ? "Sounds/CalibrationRetrySound" : "Sounds/CalibrationRetrySight");
    return;
  }
  float offset = static_cast<float>(std::lround(last_.offsetMs));
  if (std::abs(offset) > kMaxOffsetMs) {
    Log::Warning("Calibration: offset " + Millis(offset) + " is beyond 250 ms; kept at the limit");
    offset = std::clamp(offset, -kMaxOffsetMs, kMaxOffsetMs);
  }
  PlayerOptions options = PlayerOptions::Current();
  (sound ? options.audioOffsetMs : options.visualOffsetMs) = offset;
  (sound ? audioSpreadMs_ : visualSpreadMs_) = last_.spreadMs;
  PlayerOptions::Apply(options);
  ShowValues();
  if (sound) {
    phase_ = Phase::Pause;
    phaseEnd_ = Time::timeAsDouble + kPause;
    if (GameObject* speaker = roundLayer ? roundLayer->FindChild("Speaker") : nullptr) speaker->SetActive(false);
    if (Text* t = roundText.get()) t->text = "Výborně! Teď bez zvuku: sleduj hvězdičku.";
    return;
  }
  phase_ = Phase::Idle;
  ShowIdle();
  if (Text* t = status.get()) t->text = "Hotovo! Hra teď počítá se zpožděním zvuku i obrazu.";
  if (Button* b = startButton.get()) {
    b->caption = "Znovu";
    b->Select();
  }
}

void CalibrationScreen::Refuse(const std::string& text, const char* voice) {
  phase_ = Phase::Idle;
  ShowIdle();
  if (Text* t = status.get()) t->text = text;
  if (Button* b = startButton.get()) {
    b->caption = "Znovu";
    b->Select();
  }
  if (askAgain) askAgain(voice);
}

void CalibrationScreen::ShowIdle() {
  EventSystem::SetKeyboardNavigation(true);
  if (GameObject* layer = roundLayer.get()) layer->SetActive(false);
  if (GameObject* idle = idleLayer.get()) idle->SetActive(true);
}

void CalibrationScreen::ResetOffsets() {
  if (phase_ != Phase::Idle) return;
  PlayerOptions options = PlayerOptions::Current();
  options.audioOffsetMs = 0;
  options.visualOffsetMs = 0;
  PlayerOptions::Apply(options);
  audioSpreadMs_ = visualSpreadMs_ = -1;
  ShowValues();
  if (Text* t = status.get()) t->text = "Vynulováno: zvuk i obraz bez posunu.";
}

void CalibrationScreen::ShowValues() {
  const PlayerOptions& o = PlayerOptions::Current();
  if (Text* t = audioValue.get()) {
    // Before a measurement the device's own report is the best guess (the
    // browser's output latency); what the round measures is what is kept.
    const double latencyMs = Audio::Device() ? Audio::Device()->OutputLatency() * 1000.0 : 0.0;
    if (o.audioOffsetMs == 0 && latencyMs >= 0.5)
      t->text = Millis(static_cast<float>(latencyMs)) + " (odhad)";
    else
      t->text = Millis(o.audioOffsetMs) + Spread(audioSpreadMs_);
  }
  if (Text* t = visualValue.get()) t->text = Millis(o.visualOffsetMs) + Spread(visualSpreadMs_);
}

void CalibrationScreen::ShowTaps() {
  for (size_t i = 0; i < tapDots.size(); ++i)
    if (Image* dot = tapDots[i].get()) dot->color = static_cast<int>(i) < taps_ ? kDotFull : kDotEmpty;
}

}  // namespace hopsa
