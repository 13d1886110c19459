/*
 * Builds the calibration menu's object tree and wires it to one CalibrationScreen, which holds
 * pointers to the labels, mark, dots and layers made here. There are two layers: the idle one with
 * the values, status and buttons, and a round canvas above it whose TapArea turns presses into Tap
 * calls. Buttons and the tap area reach the screen through a Ref tested before use, while music
 * and speech go through hooks set when the screen is created. Nearly every element is placed
 * twice, first for landscape and then through PortraitPlacement.
 */
#include "scenes/CalibrationScene.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIElement.h"
#include "game/sound/AudioPlayer.h"
#include "scenes/ControlsScene.h"
#include "scenes/GameScenes.h"
#include "template/presentation/PortraitPlacement.h"

namespace hopsa {
namespace {
constexpr Color kSky{0.62f, 0.84f, 0.98f, 1};
constexpr Color kInk{0.12f, 0.2f, 0.45f, 1};

// The whole screen during a round: a press anywhere is a tap.
class TapArea : public Image {
 public:
  Ref<CalibrationScreen> screen;
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEvent&) override {
    // The tap carries the recorded time of the press rather than the time of this call, since a
    // delay measured from taps would otherwise include the wait for the frame.
    if (CalibrationScreen* s = screen.get()) s->Tap(Input::GetPointerDownTime());
  }
};

// Adds a picture that takes no pointer presses, so one lying over the tap area does not swallow a
// tap. A missing sprite leaves the image in place but fully transparent; the caller can still give
// it a colour, as the flash mark does.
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

// ---- the layout ----

void BuildCalibrationScene() {
  GameObject& menuCanvas = scene_parts::MenuBase(kSky, "Images/Level/BackgroundFar");
  // What the screen shows between rounds; a round hides it.
  GameObject& canvas = GameObject::Create("Idle", &menuCanvas);
  // The idle layer is a child of the menu canvas, so hiding it leaves the sky and background on
  // show.
  canvas.AddComponent<RectTransform>([](RectTransform& r) { r.Stretch(); });
  GameObject& screenObject = GameObject::Create("CalibrationScreen");
  CalibrationScreen& screen = screenObject.AddComponent<CalibrationScreen>([](CalibrationScreen& s) {
    // Both hooks look the player up at the moment of the call and do nothing when there is none,
    // so the scene also works without an AudioPlayer.
    s.quietMusic = [] {
      if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->StopMusic();
    };
    s.askAgain = [](const char* voice) {
      AudioPlayer* audio = AudioPlayer::Instance.get();
      if (!audio) return;
      if (const AudioClip* clip = Resources::LoadClip(voice))
        audio->PlaySpeech(clip);
      else
        Log::Warning(std::string("Calibration: ") + voice + " is missing; the request is only shown");
    };
  });
  // The listeners run long after this function has returned, so they copy this Ref instead of
  // capturing the local reference.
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
  // Each call gives a point for one plate from its landscape offset. The icon is at y 120 in
  // landscape, 50 above the plate's centre at 70, so sound(50) is (-300, 250 + 50 * 1.5) = (-300,
  // 325). Moving an element in landscape means changing its offset here too.
  auto sound = value(-300), sight = value(300);
  // At scale 1.5 the plate is 570 wide, so around x = -300 it spans -585 to -15. The sight plate
  // mirrors it, which leaves 30 between them and keeps both inside the 1280 column.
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
  // The status gets its own portrait size because a uniform enlargement would not fit: 1220 * 1.2
  // is 1464, wider than the 1280 column.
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
  // 96 * 1.85 is about 178, just over the 175 minimum height, so a smaller scale would break that
  // rule. The width becomes 518, and at x = -330 the button ends near -71, clear of its mirror
  // image on the right.
  portrait(reset.gameObject(), {-330, -450}, 1.85f);
  reset.onClick.AddListener([self] {
    if (self) self->ResetOffsets();
  });
  Button& controls = scene_parts::MenuButton(canvas, "Controls", {390, -205}, {280, 96}, "Ovládání",
                                             "Images/Calibration/Controls", 30);
  portrait(controls.gameObject(), {330, -450}, 1.85f);
  controls.onClick.AddListener([] { scene_parts::LoadMenu(ControlsScreen::kScene); });
  // Start comes first in the tab order although Reset stands to its left in landscape.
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
  // Picture makes an image without a sprite transparent, but a round needs a visible flash, so the
  // mark becomes a plain yellow square instead.
  if (!mark.GetComponent<Image>()->sprite) mark.GetComponent<Image>()->color = Color{1, 0.8f, 0.1f, 1};
  portrait(mark, {0, 120}, 1.6f);
  screen.flashMark = &mark;
  // One dot per beat, filled as the taps come.
  constexpr float kDot = 36, kGap = 14, kDotScale = 1.6f;
  // The row's width is all the dots plus the gaps between them, one fewer than the dots. With 8
  // beats, for example, it is 8 * 36 + 7 * 14 = 386.
  const float width = calibration::kBeats * kDot + (calibration::kBeats - 1) * kGap;
  portrait(scene_parts::MenuPanel(layer, "TapDotsPlate", {0, -130}, {width + 60, 66}), {0, -250}, kDotScale);
  for (int i = 0; i < calibration::kBeats; ++i) {
    // Centres the row on x = 0. In a row of 8 the first dot is at -193 + 18 = -175 and each next
    // one 50 further, so the last is at 175.
    const float x = -width / 2 + kDot / 2 + static_cast<float>(i) * (kDot + kGap);
    GameObject& dot = GameObject::Create("TapDot", &layer);
    dot.AddComponent<RectTransform>([x](RectTransform& r) { r.Centered({x, -130}, {kDot, kDot}); });
    // Dots are added from left to right, so an index in tapDots is also the beat's place in the
    // row.
    screen.tapDots.push_back(&dot.AddComponent<Image>([](Image& im) {
      im.sprite = Resources::LoadSprite("Images/Calibration/Dot");
      im.raycastTarget = false;
      im.color = CalibrationScreen::kDotEmpty;
    }));
    // The position is scaled along with the dot. At 1.6 a dot is 57.6 wide, so with the landscape
    // step of 50 neighbours would overlap; the scaled step is 80.
    portrait(dot, {x * kDotScale, -250}, kDotScale);
  }
  portrait(scene_parts::MenuPanel(layer, "RoundHintPlate", {0, -230}, {1000, 60}), {0, -420}, 1.2f);
  portraitText(scene_parts::Label(layer, "RoundHint", {0, -230}, {960, 40}, "Klávesy, myš, dotyk i ovladač. Esc = přerušit.",
                                  26, kInk),
               {0, -420}, 1.2f);
  // The screen gets the whole round canvas, so switching this one object covers the tap area,
  // mark, dots and hint together.
  screen.roundLayer = &layer;
}

}  // namespace hopsa
