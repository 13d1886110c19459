#include "scenes/CalibrationScene.h"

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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "game/options/PlayerOptions.h"
#include "game/shell/AppController.h"
#include "game/sound/AudioPlayer.h"
#include "scenes/ControlsScene.h"
#include "scenes/GameScenes.h"
#include "template/presentation/PortraitPlacement.h"

namespace hopsa {
namespace {
constexpr Color kSky{0.62f, 0.84f, 0.98f, 1};
constexpr Color kInk{0.12f, 0.2f, 0.45f, 1};
constexpr Color kDotEmpty{1, 1, 1, 0.9f};
constexpr Color kDotFull{0.2f, 0.65f, 0.3f, 1};
constexpr float kMaxOffsetMs = 250;  // what PlayerOptions keeps
constexpr const char* kClickSource = "calibration";

// The whole screen during a round: a press anywhere is a tap.
class TapArea : public Image {
 public:
  Ref<CalibrationScreen> screen;
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent&) override {
    if (CalibrationScreen* s = screen.get()) s->Tap(Input::GetPointerDownTime());
  }
};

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

Image& Picture(GameObject& parent, const char* name, Vec2 pos, Vec2 size, const char* sprite) {
  GameObject& o = GameObject::Create(name, &parent);
  o.AddComponent<RectTransform>([pos, size](RectTransform& r) { r.Centered(pos, size); });
  return o.AddComponent<Image>([sprite](Image& i) {
    i.sprite = Resources::LoadSprite(sprite);
    i.preserveAspect = true;
    i.raycastTarget = false;
    if (!i.sprite) i.color.a = 0;  // no grey box where a picture is missing
  });
}

}  // namespace

// ---- the screen's behaviour ----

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
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->StopMusic();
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
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) {
    if (const AudioClip* clip = Resources::LoadClip(voice))
      audio->PlaySpeech(clip);
    else
      Log::Warning(std::string("Calibration: ") + voice + " is missing; the request is only shown");
  }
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

// ---- the layout ----

void BuildCalibrationScene() {
  GameObject& menuCanvas = scene_parts::MenuBase(kSky, "Images/Level/BackgroundFar");
  // What the screen shows between rounds; a round hides it.
  GameObject& canvas = GameObject::Create("Idle", &menuCanvas);
  canvas.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
  GameObject& screenObject = GameObject::Create("CalibrationScreen");
  CalibrationScreen& screen = screenObject.AddComponent<CalibrationScreen>();
  Ref<CalibrationScreen> self = &screen;

  // In portrait the screen is a column (design pixels, within 1280 x 1280):
  // the title, the two values side by side, the status, then the buttons,
  // each at least 175 design pixels high (49 CSS px on a phone 360 CSS px wide).
  auto portrait = [](GameObject& o, Vec2 pos, float scale) { PortraitPlacement::ScaledBy(o, pos, scale); };
  auto portraitText = [&](Text& t, Vec2 pos, float scale) { portrait(t.gameObject(), pos, scale); };

  portraitText(scene_parts::Label(canvas, "Title", {0, 300}, {900, 64}, "Ladění zvuku a obrazu", 46, kInk), {0, 590},
               1.3f);
  portraitText(scene_parts::Label(canvas, "Subtitle", {0, 248}, {1000, 40},
                                  "Pro dospělé: ťukejte do rytmu, hra si změří zpoždění.", 26, kInk),
               {0, 515}, 1.2f);

  // The two values, each under its picture.
  constexpr float kValueScale = 1.5f;
  // A landscape offset from a plate's centre (y 70), scaled about the
  // portrait plate's centre (x, 250).
  auto value = [](float x) { return [=](float dy) { return Vec2{x, 250 + dy * kValueScale}; }; };
  auto sound = value(-300), sight = value(300);
  portrait(scene_parts::MenuPanel(canvas, "SoundPlate", {-250, 70}, {380, 250}), sound(0), kValueScale);
  portrait(Picture(canvas, "SoundIcon", {-250, 120}, {120, 120}, "Images/Calibration/Sound").gameObject(), sound(50),
           kValueScale);
  portraitText(scene_parts::Label(canvas, "SoundLabel", {-250, 35}, {360, 40}, "Zvuk", 30, kInk), sound(-35),
               kValueScale);
  screen.audioValue = &scene_parts::Label(canvas, "SoundValue", {-250, -10}, {360, 50}, "", 40, Color::Black());
  portraitText(*screen.audioValue, sound(-80), kValueScale);
  portrait(scene_parts::MenuPanel(canvas, "SightPlate", {250, 70}, {380, 250}), sight(0), kValueScale);
  portrait(Picture(canvas, "SightIcon", {250, 120}, {120, 120}, "Images/Calibration/Sight").gameObject(), sight(50),
           kValueScale);
  portraitText(scene_parts::Label(canvas, "SightLabel", {250, 35}, {360, 40}, "Obraz", 30, kInk), sight(-35),
               kValueScale);
  screen.visualValue = &scene_parts::Label(canvas, "SightValue", {250, -10}, {360, 50}, "", 40, Color::Black());
  portraitText(*screen.visualValue, sight(-80), kValueScale);

  GameObject& statusPlate = scene_parts::MenuPanel(canvas, "StatusPlate", {0, -95}, {1220, 64});
  PortraitPlacement::ScaledCentered(statusPlate, {0, -10}, {1240, 80});
  screen.status = &scene_parts::Label(canvas, "Status", {0, -95}, {1180, 44},
                                      "Klávesy, myš, dotyk i ovladač: ťukejte spolu s cvaknutím.", 28, kInk);
  PortraitPlacement::ScaledCentered(screen.status->gameObject(), {0, -10}, {1200, 55});

  Button& start = scene_parts::MenuButton(canvas, "Start", {0, -200}, {300, 110}, "Začít", nullptr, 40);
  portrait(start.gameObject(), {0, -200}, 1.7f);
  start.onClick.AddListener([self] {
    if (self) self->StartRounds();
  });
  screen.startButton = &start;
  Button& reset = scene_parts::MenuButton(canvas, "Reset", {-390, -205}, {280, 96}, "Vynulovat", nullptr, 30);
  portrait(reset.gameObject(), {-330, -450}, 1.85f);
  reset.onClick.AddListener([self] {
    if (self) self->ResetOffsets();
  });
  Button& controls = scene_parts::MenuButton(canvas, "Controls", {390, -205}, {280, 96}, "Ovládání",
                                             "Images/Calibration/Controls", 30);
  portrait(controls.gameObject(), {330, -450}, 1.85f);
  controls.onClick.AddListener([] { scene_parts::LoadMenu(ControlsScreen::kScene); });
  start.tabOrder = 1;
  reset.tabOrder = 2;
  controls.tabOrder = 3;
  scene_parts::HomeButton(canvas).tabOrder = 4;
  screen.idleLayer = &canvas;

  // The round: over everything, a press anywhere is a tap.
  GameObject& layer = scene_parts::Canvas("RoundCanvas", 50);
  TapArea& area = layer.AddComponent<TapArea>([self](TapArea& a) {
    a.screen = self;
    a.color = Color{1, 1, 1, 0};  // the sky shows through
  });
  (void)area;
  portrait(scene_parts::MenuPanel(layer, "RoundPlate", {0, 250}, {1000, 110}), {0, 420}, 1.2f);
  screen.roundText = &scene_parts::Label(layer, "RoundText", {0, 250}, {960, 60}, "", 40, kInk);
  portraitText(*screen.roundText, {0, 420}, 1.2f);
  portrait(Picture(layer, "Speaker", {0, 50}, {200, 200}, "Images/Calibration/Sound").gameObject(), {0, 120}, 1.6f);
  // The mark is small (under a tenth of the screen) and lights 100 ms of
  // every 600 ms: far from the size and rate that can harm.
  GameObject& mark = Picture(layer, "FlashMark", {0, 50}, {120, 120}, "Images/Demo/Star").gameObject();
  if (!mark.GetComponent<Image>()->sprite) mark.GetComponent<Image>()->color = Color{1, 0.8f, 0.1f, 1};
  portrait(mark, {0, 120}, 1.6f);
  screen.flashMark = &mark;
  // One dot per beat, filled as the taps come.
  constexpr float kDot = 36, kGap = 14, kDotScale = 1.6f;
  const float width = calibration::kBeats * kDot + (calibration::kBeats - 1) * kGap;
  portrait(scene_parts::MenuPanel(layer, "TapDotsPlate", {0, -130}, {width + 60, 66}), {0, -250}, kDotScale);
  for (int i = 0; i < calibration::kBeats; ++i) {
    const float x = -width / 2 + kDot / 2 + static_cast<float>(i) * (kDot + kGap);
    GameObject& dot = GameObject::Create("TapDot", &layer);
    dot.AddComponent<RectTransform>([x](RectTransform& r) { r.Centered({x, -130}, {kDot, kDot}); });
    screen.tapDots.push_back(&dot.AddComponent<Image>([](Image& im) {
      im.sprite = Resources::LoadSprite("Images/Calibration/Dot");
      im.raycastTarget = false;
      im.color = kDotEmpty;
    }));
    portrait(dot, {x * kDotScale, -250}, kDotScale);
  }
  portrait(scene_parts::MenuPanel(layer, "RoundHintPlate", {0, -230}, {1000, 60}), {0, -420}, 1.2f);
  portraitText(scene_parts::Label(layer, "RoundHint", {0, -230}, {960, 40}, "Klávesy, myš, dotyk i ovladač. Esc = přerušit.",
                                  26, kInk),
               {0, -420}, 1.2f);
  screen.roundLayer = &layer;
}

}  // namespace hopsa
