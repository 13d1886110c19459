#include "scenes/LevelScene.h"
#include "engine/JsonText.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "game/level/Countdown.h"
#include "game/level/Fader.h"
#include "game/level/Hero.h"
#include "game/level/InputAlert.h"
#include "game/level/InputArea.h"
#include "game/level/Level.h"
#include "game/level/Life.h"
#include "game/level/Lives.h"
#include "game/level/Machine.h"
#include "game/level/NightmareDarkness.h"
#include "game/level/Note.h"
#include "game/level/Notes.h"
#include "game/level/Result.h"
#include "game/level/Score.h"
#include "game/level/Tutorial.h"
#include "game/level/UserInput.h"
#include "game/level/dev/DevPanel.h"
#include "game/options/PlayerOptions.h"
#include "game/level/presentation/Celebration.h"
#include "game/level/presentation/HelpLights.h"
#include "game/level/presentation/HorizontalMove.h"
#include "game/level/presentation/InputHintPicture.h"
#include "game/level/presentation/LabelPlate.h"
#include "game/level/presentation/TurnLight.h"
#include "game/shell/AppController.h"
#include "game/shell/AppState.h"
#include "game/sound/AudioPlayer.h"
#include "template/presentation/ResizeView.h"
#include "template/presentation/SafeFrame.h"

namespace hopsa {

namespace {

// Layout in world units (the camera shows 7.2 units in height).
constexpr float kHitLineX = -4.6f;
// The lanes leave the top 1 unit (100 px) to the counters and the judgement
// panel, and end above the input areas.
constexpr float kMachineLaneY = 2.1f;
constexpr float kPlayerLaneY = 0.85f;
constexpr float kHeroRestY = -2.0f;  // a hop rises to -1.5, a dip sinks to -2.5
// The hero's feet stand 0.92 below its origin; the near layer's ground lies 2
// units below its centre.
constexpr float kGroundLayerY = kHeroRestY - 0.92f + 2.0f;
// The background pictures are as wide as the screen (1280 px at 100 px per unit).
constexpr float kBackgroundWidth = 12.8f;
constexpr float kFarSpeed = -0.4f;   // units per second at timeScale 1
constexpr float kNearSpeed = -1.5f;
// The input areas, as fractions of the screen (y from the bottom): each the
// whole left or right half below the top bar (lives, judgement, Home button;
// 110 of 720 pixels). A development build leaves the middle fifth to its
// tuning panel.
constexpr float kAreaBottom = 0.0f;
constexpr float kAreaTop = 1.0f - 110.0f / 720.0f;
float AreaWidth() { return Application::isDevelopmentBuild() ? 0.4f : 0.5f; }

LevelSO TestLevel() {
  // The fallback when the authored test level cannot be read.
  LevelSO fallback{HeroName::Kirra, LevelDifficulty::Easy, 2, 1.0f, 4, 1.0f};
  auto text = Resources::LoadText("Levels/TestLevel.json");
  if (!text) {
    Log::Error("Levels/TestLevel.json: file not found; using the built-in test level");
    return fallback;
  }
  auto j = hopsa::ParseJson(*text, nullptr, false);
  std::string error;
  auto rec = j.is_discarded() ? std::nullopt : LevelSO::FromJson(j, error);
  if (!rec) {
    Log::Error("Levels/TestLevel.json: " + (j.is_discarded() ? std::string("not valid JSON") : error) +
               "; using the built-in test level");
    return fallback;
  }
  return *rec;
}

GameObject& SpriteObject(const char* name, const char* sprite, Vec3 pos, int order, GameObject* parent = nullptr) {
  GameObject& o = GameObject::Create(name, parent);
  o.transform.localPosition = pos;
  o.AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
    s.sprite = Resources::LoadSprite(sprite);
    s.sortingOrder = order;
  });
  return o;
}

// Two copies of a screen-wide picture, the second right of the first; each
// jumps two widths to the right once it has left the screen on the left.
// Both are one drawing layer (`layer`): a renderer may move them as a whole.
void BackgroundStrip(const std::string& name, const char* sprite, float y, int order, float speed, int layer) {
  for (int i = 0; i < 2; ++i) {
    GameObject& piece = SpriteObject((name + std::to_string(i + 1)).c_str(), sprite,
                                     {static_cast<float>(i) * kBackgroundWidth, y, 0}, order);
    piece.GetComponent<SpriteRenderer>()->layer = layer;
    piece.AddComponent<HorizontalMove>([speed](HorizontalMove& h) {
      h.width = kBackgroundWidth;
      h.speed = speed;
    });
  }
}

// A UI object under `parent`; under a laid-out parent (the safe area) it fills
// it, so its own children are placed within that rectangle too (an element
// sets its own anchors afterwards).
GameObject& UIObject(const char* name, GameObject& parent) {
  GameObject& o = GameObject::Create(name, &parent);
  if (parent.GetComponent<RectTransform>()) o.AddComponent<RectTransform>().Stretch();
  return o;
}

Text& Label(GameObject& o, float size, Color color, const std::string& initial = {}) {
  return o.AddComponent<Text>([&](Text& t) {
    t.fontSize = size;
    t.color = color;
    t.bold = true;
    t.text = initial;
  });
}

// A picture that shows a note kind: in the high-contrast look its variant
// with the high-contrast notes (the normal one where an asset folder lacks it).
const Sprite* KindPicture(const std::string& name) {
  if (PlayerOptions::Current().highContrast)
    if (const Sprite* s = Resources::LoadSprite(name + "Contrast")) return s;
  return Resources::LoadSprite(name);
}

GameObject& BuildNote(GameObject& lane) {
  GameObject& o = GameObject::Create("Note", &lane);
  o.transform.localScale = Vec3(0.7f, 0.7f, 1);
  // A layer of its own (over the hit line's): the browser's page shows the
  // notes as pictures it moves itself while they keep their speed.
  o.AddComponent<SpriteRenderer>([](SpriteRenderer& s) {
    s.sortingOrder = 5;
    s.layer = 7;
  });
  o.AddComponent<Note>([](Note& n) {
    n.automatVisualHigh = Resources::LoadSprite("Images/Notes/HighMachine");
    n.automatVisualLow = Resources::LoadSprite("Images/Notes/LowMachine");
    n.userVisualHigh = Resources::LoadSprite("Images/Notes/HighPlayer");
    n.userVisualLow = Resources::LoadSprite("Images/Notes/LowPlayer");
    if (PlayerOptions::Current().highContrast) {
      n.automatVisualHighContrast = Resources::LoadSprite("Images/Notes/HighMachineContrast");
      n.automatVisualLowContrast = Resources::LoadSprite("Images/Notes/LowMachineContrast");
      n.userVisualHighContrast = Resources::LoadSprite("Images/Notes/HighPlayerContrast");
      n.userVisualLowContrast = Resources::LoadSprite("Images/Notes/LowPlayerContrast");
    }
  });
  return o;
}

// The level's layout in named steps; LevelScene::Build runs them in their
// one order. What a later step needs of an earlier one is kept here.
class LevelLayout {
 public:
  explicit LevelLayout(const MachineValues& values) : values_(values) {}

  void SoundOutputAndHost();
  void CameraAndSafeFrame();
  void LevelObject();
  void BackgroundLanesAndNotes();  // background strips, the dark overlay, hit line, lane lights, lanes, notes
  void HeroFigure();
  void TutorialHints();
  void CounterCanvas();  // the screen-space canvas and the safe area in it
  void InputAreas();     // and the first level's help lights on them
  void LifeIcons();
  void ScoreCounters();  // the Freestyle score and best score
  void CountdownLabel();
  void ListenAlert();
  void JudgementPanel();
  void CompletionCelebration();
  void MachineAndInputSource();
  void TuningPanel();  // development builds only

 private:
  // A plate behind a label shown for a moment, made at its drawn size.
  Image& Plate(const char* name, const char* sprite, Vec2 pos, Vec2 size);

  const MachineValues& values_;
  GameObject* hero_ = nullptr;
  GameObject* canvas_ = nullptr;
  GameObject* safeArea_ = nullptr;
};

Image& LevelLayout::Plate(const char* name, const char* sprite, Vec2 pos, Vec2 size) {
  GameObject& o = UIObject(name, *safeArea_);
  return o.AddComponent<Image>([&](Image& img) {
    img.sprite = Resources::LoadSprite(sprite);
    img.color = Color(1, 1, 1, 0);
    img.raycastTarget = false;
    img.rect().Centered(pos, size);
  });
}

void LevelLayout::SoundOutputAndHost() {
  // The sound output normally comes from the first scene and survives loads;
  // a level started on its own makes its own.
  AudioPlayer::Spawn();
  // The level reports its end to the shell's progress and scene moves.
  AppController::HostLevel();
}

void LevelLayout::CameraAndSafeFrame() {
  // On screens narrower than 16:9 the camera widens its view, so the whole
  // level (12.8 x 7.2 units) stays visible; the safe frame lays bands over
  // what lies outside that 16:9 frame on any screen shape.
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.AddComponent<Camera>();
  cameraObject.AddComponent<ResizeView>();
  GameObject& safeFrame = GameObject::Create("SafeFrame");
  for (const char* name : {"StripA", "StripB"})
    GameObject::Create(name, &safeFrame).AddComponent<SpriteRenderer>([](SpriteRenderer& s) {
      s.sprite = Resources::LoadSprite("Images/UI/Strip");
      s.sortingOrder = 40;  // above every sprite of the level, below the counters
    });
  safeFrame.AddComponent<safeframe::SafeFrame>();
}

void LevelLayout::LevelObject() {
  GameObject& levelObject = GameObject::Create("Level");
  levelObject.AddComponent<Level>([](Level& l) { l.testedLevelSO = TestLevel(); });
}

void LevelLayout::BackgroundLanesAndNotes() {
  // Background: two layers, each an endless strip of two copies side by side;
  // the far one drifts more slowly than the ground. Then the dark overlay above
  // them, the hit line and the two lanes.
  // These three layers lie under everything else: the browser's page shows
  // them under its canvas and moves and fades them itself.
  BackgroundStrip("BackgroundFar", "Images/Level/BackgroundFar", 0, -20, kFarSpeed, 1);
  BackgroundStrip("BackgroundNear", "Images/Level/BackgroundNear", kGroundLayerY, -15, kNearSpeed, 2);
  GameObject& darkness = SpriteObject("NightmareDarkness", "Images/Level/NightmareOverlay", {0, 0, 0}, -10);
  darkness.GetComponent<SpriteRenderer>()->layer = 3;
  darkness.AddComponent<NightmareDarkness>();
  GameObject& hitLine = SpriteObject("HitLine", "Images/Level/HitLine", {kHitLineX, (kMachineLaneY + kPlayerLaneY) / 2, 0}, 2);
  hitLine.transform.localScale = Vec3(1, 0.62f, 1);
  hitLine.GetComponent<SpriteRenderer>()->layer = 6;
  // Behind each lane a soft band, lit while it is that lane's turn (each a
  // layer of its own, over the three above).
  GameObject& machineLight = SpriteObject("MachineLaneLight", "Images/Level/LaneLight", {0, kMachineLaneY, 0}, 1);
  machineLight.GetComponent<SpriteRenderer>()->color = Color(1.0f, 0.86f, 0.3f, 0);
  machineLight.GetComponent<SpriteRenderer>()->layer = 4;
  GameObject& playerLight = SpriteObject("PlayerLaneLight", "Images/Level/LaneLight", {0, kPlayerLaneY, 0}, 1);
  playerLight.GetComponent<SpriteRenderer>()->color = Color(0.45f, 1.0f, 0.55f, 0);
  playerLight.GetComponent<SpriteRenderer>()->layer = 5;
  GameObject& turnLight = GameObject::Create("TurnLight");
  turnLight.AddComponent<TurnLight>([&](TurnLight& t) {
    t.machineLight = machineLight.GetComponent<SpriteRenderer>();
    t.playerLight = playerLight.GetComponent<SpriteRenderer>();
  });
  GameObject& machineLane = GameObject::Create("MachineLane");
  machineLane.transform.localPosition = Vec3(kHitLineX, kMachineLaneY, 0);
  GameObject& playerLane = GameObject::Create("PlayerLane");
  playerLane.transform.localPosition = Vec3(kHitLineX, kPlayerLaneY, 0);
  GameObject& notesObject = GameObject::Create("Notes");
  notesObject.AddComponent<Notes>([&](Notes& n) {
    n.automatParent = &machineLane;
    n.humanParent = &playerLane;
    n.noteTemplate = BuildNote;
    n.speed = 4;
    n.contrastPlate = Resources::LoadSprite("Images/Level/NightmareOverlay");
  });
}

void LevelLayout::HeroFigure() {
  // The hero: the object hops; its child figure carries the animation.
  GameObject& heroObject = GameObject::Create("Hero");
  hero_ = &heroObject;
  heroObject.transform.localPosition = Vec3(kHitLineX, kHeroRestY, 0);
  GameObject& figure = GameObject::Create("HeroAnimation", &heroObject);
  figure.AddComponent<SpriteRenderer>([](SpriteRenderer& s) { s.sortingOrder = 10; });
  figure.AddComponent<Animator>([](Animator& a) {
    if (Resources::LoadText("Animations/Hero.json")) a.controller = "Hero";
  });
  heroObject.AddComponent<Hero>([&](Hero& h) {
    h.heroAnimation = &figure;
    h.jumpTime = 0.1f;  // a hop lasts 0.8 of a machine tick at every tempo
    h.fallTime = 1.5f;
  });
}

void LevelLayout::TutorialHints() {
  // Tutorial hints under the two input areas.
  GameObject& tutorial = GameObject::Create("Tutorial");
  tutorial.AddComponent<Fader>();
  // The hints show what the player presses: a finger tapping the area for a
  // touch player, the arrow key otherwise, switching as the player does.
  auto hint = [&](const char* name, const char* keys, const char* touch, float x) -> GameObject& {
    GameObject& o = SpriteObject(name, keys, {x, -2.2f, 0}, 8, &tutorial);
    o.GetComponent<SpriteRenderer>()->sprite = KindPicture(keys);
    o.transform.localScale = Vec3(0.5f, 0.5f, 1);
    o.AddComponent<Fader>();
    o.AddComponent<InputHintPicture>([&](InputHintPicture& p) {
      // In the high-contrast look both kinds of hint are drawn in its colours.
      p.keys = KindPicture(keys);
      p.touch = KindPicture(touch);
    });
    return o;
  };
  GameObject& hintLeft = hint("TutorialLeft", "Images/Level/TutorialLeft", "Images/Level/TutorialTouchLeft", -2.3f);
  GameObject& hintRight = hint("TutorialRight", "Images/Level/TutorialRight", "Images/Level/TutorialTouchRight", 4.2f);
  tutorial.AddComponent<Tutorial>([&](Tutorial& t) {
    t.left = &hintLeft;
    t.right = &hintRight;
  });
}

void LevelLayout::CounterCanvas() {
  // Screen-space counters. The input areas span the whole screen; everything
  // else stands in the safe area, the 1280x720 design rectangle centred on the
  // screen (it is the safe frame in screen pixels), so nothing leaves the
  // level's 16:9 picture on any screen shape.
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& safeArea = UIObject("SafeArea", canvas);
  safeArea.AddComponent<RectTransform>([](RectTransform& r) { r.Centered({0, 0}, {1280, 720}); });
  canvas_ = &canvas;
  safeArea_ = &safeArea;
}

void LevelLayout::InputAreas() {
  GameObject& canvas = *canvas_;
  // High on the left like its arrow key. Each takes half the width (40 % in
  // a development build; on the smallest phones in landscape still over
  // 30 mm) and the whole height below the top bar, and takes a press when it
  // goes down. An area shows as a coloured frame around the tutorial hint
  // inside it: a stretched translucent picture that size would cost a
  // software renderer more than the rest of the frame.
  Ref<InputArea> areas[2];
  for (bool high : {true, false}) {
    GameObject& area = UIObject(high ? "InputAreaHigh" : "InputAreaLow", canvas);
    areas[high ? 0 : 1] = &area.AddComponent<InputArea>([high](InputArea& a) {
      a.type = high ? UserInputType::High : UserInputType::Low;
      a.color = Color(1, 1, 1, 0);
      // Blue for high, red for low; in the high-contrast look white and
      // black, as the plates of the high-contrast notes.
      if (PlayerOptions::Current().highContrast)
        a.outlineColor = high ? Color(1, 1, 1, 0.95f) : Color(0.05f, 0.05f, 0.07f, 0.95f);
      else
        a.outlineColor = high ? Color(0.35f, 0.55f, 1.0f, 0.85f) : Color(1.0f, 0.45f, 0.35f, 0.85f);
      a.outlineThickness = 6;
      const float width = AreaWidth();
      a.rect().Anchor(high ? Vec2(0, kAreaBottom) : Vec2(1 - width, kAreaBottom),
                      high ? Vec2(width, kAreaTop) : Vec2(1, kAreaTop));
      a.rect().sizeDelta = Vec2(0, 0);
    });
  }

  // The first level's help lights each area as it names it.
  canvas.AddComponent<HelpLights>([&](HelpLights& h) {
    h.high = areas[0];
    h.low = areas[1];
  });
}

void LevelLayout::LifeIcons() {
  GameObject& safeArea = *safeArea_;
  GameObject& livesObject = UIObject("Lives", safeArea);
  std::vector<Ref<GameObject>> icons;
  for (int i = 0; i < 3; ++i) {
    GameObject& icon = UIObject("Life", livesObject);
    icon.AddComponent<Image>([i](Image& img) {
      img.rect().Anchor({0, 1}, {0, 1});
      img.rect().anchoredPosition = Vec2(60.0f + 80.0f * static_cast<float>(i), -56);
      img.rect().sizeDelta = Vec2(68, 68);
      img.preserveAspect = true;
      img.raycastTarget = false;
    });
    icon.AddComponent<Life>([](Life& l) {
      l.ok = Resources::LoadSprite("Images/Level/LifeFull");
      l.ko = Resources::LoadSprite("Images/Level/LifeEmpty");
    });
    icons.push_back(&icon);
  }
  livesObject.AddComponent<Lives>([&](Lives& l) { l.lives = icons; });
}

void LevelLayout::ScoreCounters() {
  GameObject& safeArea = *safeArea_;
  GameObject& scoreText = UIObject("ScoreText", safeArea);
  Text& score = Label(scoreText, 48, Color::Black(), "0");
  score.rect().Anchor({1, 1}, {1, 1});
  score.rect().anchoredPosition = Vec2(-120, -36);
  score.rect().sizeDelta = Vec2(220, 60);
  GameObject& topObject = UIObject("TopScore", safeArea);
  Text& top = Label(topObject, 26, Color::Black(), "top: 0");
  top.rect().Anchor({1, 1}, {1, 1});
  top.rect().anchoredPosition = Vec2(-120, -84);
  top.rect().sizeDelta = Vec2(220, 32);
  top.alignment = TextAlign::Left;  // starts right of the trophy
  GameObject& trophyObject = UIObject("Trophy", topObject);
  trophyObject.AddComponent<Image>([](Image& img) {
    img.sprite = Resources::LoadSprite("Images/Level/Trophy");
    img.raycastTarget = false;
    img.preserveAspect = true;
    img.rect().Anchor({0, 0.5f}, {0, 0.5f});  // left of the best score's box
    img.rect().anchoredPosition = Vec2(-24, 0);
    img.rect().sizeDelta = Vec2(40, 40);
  });
  GameObject& scoreObject = UIObject("Score", safeArea);
  scoreObject.AddComponent<Score>([&](Score& s) {
    s.text = &score;
    s.topGO = &topObject;
    s.top = &top;
  });
}

void LevelLayout::CountdownLabel() {
  GameObject& safeArea = *safeArea_;
  Image& countdownPlate = Plate("CountdownPlate", "Images/Level/CountdownPlate", {0, 60}, {240, 240});
  GameObject& countdownObject = UIObject("Countdown", safeArea);
  GameObject& countdownText = UIObject("CountdownText", countdownObject);
  Text& countdown = Label(countdownText, 220, Color(0.15f, 0.2f, 0.45f, 1));
  countdown.rect().Centered({0, 60}, {400, 260});
  countdownObject.AddComponent<Countdown>([&](Countdown& c) {
    c.textGO = &countdownText;
    c.text = &countdown;
  });
  countdownPlate.gameObject().AddComponent<LabelPlate>([&](LabelPlate& p) {
    p.label = &countdown;
    p.plate = &countdownPlate;
  });
}

void LevelLayout::ListenAlert() {
  GameObject& safeArea = *safeArea_;
  Image& alertPlate = Plate("InputAlertPlate", "Images/Level/AlertPlate", {-20, -40}, {500, 120});
  GameObject& alertObject = UIObject("InputAlert", safeArea);
  Text& alert = Label(alertObject, 44, Color(0.2f, 0.2f, 0.5f, 1), "Poslouchej!");
  alert.rect().Centered({40, -40}, {360, 70});
  GameObject& listenObject = UIObject("InputAlertPicture", safeArea);
  Image& listen = listenObject.AddComponent<Image>([](Image& img) {
    img.sprite = Resources::LoadSprite("Images/Level/Listen");
    img.color = Color(1, 1, 1, 0);
    img.raycastTarget = false;
    img.preserveAspect = true;
    img.rect().Centered({-170, -40}, {110, 110});
  });
  alertObject.AddComponent<InputAlert>([&](InputAlert& a) {
    a.text = &alert;
    a.picture = &listen;
  });
  alertPlate.gameObject().AddComponent<LabelPlate>([&](LabelPlate& p) {
    p.label = &alert;
    p.plate = &alertPlate;
  });
}

void LevelLayout::JudgementPanel() {
  GameObject& safeArea = *safeArea_;
  GameObject& resultObject = UIObject("Result", safeArea);
  GameObject& panelObject = UIObject("ResultPanel", resultObject);
  Image& panel = panelObject.AddComponent<Image>([](Image& img) {
    img.sprite = Resources::LoadSprite("Images/Level/JudgementPanel");
    img.color = Color(1, 1, 1, 0);
    img.raycastTarget = false;
    img.rect().Anchor({0.5f, 1}, {0.5f, 1});
    img.rect().anchoredPosition = Vec2(80, -60);
    img.rect().sizeDelta = Vec2(620, 72);
  });
  // The panel leaves the shell's Home button (top left) and the Freestyle
  // score (top right) clear. The picture overlaps its left end, larger than
  // the panel is high.
  GameObject& resultPictureObject = UIObject("ResultPicture", resultObject);
  Image& resultPicture = resultPictureObject.AddComponent<Image>([](Image& img) {
    img.color = Color(1, 1, 1, 0);
    img.raycastTarget = false;
    img.preserveAspect = true;
    img.rect().Anchor({0.5f, 1}, {0.5f, 1});
    img.rect().anchoredPosition = Vec2(-184, -60);
    img.rect().sizeDelta = Vec2(100, 100);
  });
  GameObject& resultTextObject = UIObject("ResultText", resultObject);
  Text& resultText = Label(resultTextObject, 28, Color(1, 1, 1, 0));
  resultText.rect().Anchor({0.5f, 1}, {0.5f, 1});
  resultText.rect().anchoredPosition = Vec2(126, -60);
  resultText.rect().sizeDelta = Vec2(520, 72);
  resultObject.AddComponent<Result>([&](Result& r) {
    r.imageGO = &panelObject;
    r.image = &panel;
    r.textGO = &resultTextObject;
    r.text = &resultText;
    r.picture = &resultPicture;
    r.hitPicture = Resources::LoadSprite("Images/Level/JudgementHit");
    r.timePicture = Resources::LoadSprite("Images/Level/JudgementTime");
    r.missedPicture = Resources::LoadSprite("Images/Level/JudgementMissed");
    r.wrongKeyPicture = KindPicture("Images/Level/JudgementWrongKey");
  });
}

void LevelLayout::CompletionCelebration() {
  GameObject& safeArea = *safeArea_;
  // The celebration of a completed level, above everything else (and above a
  // development build's tuning panel).
  GameObject& celebration = UIObject("Celebration", safeArea);
  std::vector<Ref<Image>> sparks;
  for (int i = 0; i < 10; ++i) {
    GameObject& spark = UIObject("Spark", celebration);
    sparks.push_back(&spark.AddComponent<Image>([](Image& img) {
      img.sprite = Resources::LoadSprite("Images/Level/JudgementHit");
      img.raycastTarget = false;
      img.preserveAspect = true;
      img.rect().Centered({0, 90}, {56, 56});
    }));
  }
  GameObject& bigStar = UIObject("CelebrationStar", celebration);
  Image& star = bigStar.AddComponent<Image>([](Image& img) {
    img.sprite = Resources::LoadSprite("Images/Level/JudgementHit");
    img.raycastTarget = false;
    img.preserveAspect = true;
    img.rect().Centered({0, 90}, {340, 340});
  });
  celebration.AddComponent<Celebration>([&](Celebration& c) {
    c.star = &star;
    c.sparks = sparks;
  });
}

void LevelLayout::MachineAndInputSource() {
  GameObject& machineObject = GameObject::Create("Machine");
  machineObject.AddComponent<Machine>([&](Machine& m) {
    m.hero = hero_;
    m.bpm = values_.bpm;
    m.notesPerBeat = values_.notesPerBeat;
    m.loopRepetitionLimit = values_.loopRepetitionLimit;
    m.highPattern = std::make_shared<std::vector<bool>>(values_.highPattern);
    m.lowPattern = std::make_shared<std::vector<bool>>(values_.lowPattern);
    m.patternEditorMode = values_.patternEditorMode;
  });
  GameObject& inputObject = GameObject::Create("UserInput");
  inputObject.AddComponent<UserInput>();
}

void LevelLayout::TuningPanel() {
  // Its sliders start at the level record's speed and tolerance, so the
  // record's values are in force after the level start whichever of the start
  // steps (the panel's or the machine's) runs last.
  const LevelSO* record = AppState::levelSO ? &*AppState::levelSO : nullptr;
  size_t ticks = std::max(values_.highPattern.size(), values_.lowPattern.size());
  if (record) ticks = std::max(ticks, static_cast<size_t>(values_.notesPerBeat * record->beatsPerPattern));
  BuildDevPanel(*safeArea_, ticks > 0 ? static_cast<int>(ticks) : kDevPatternTicks, record);
}

}  // namespace

void LevelScene::Build() { Build(MachineValues{}); }

void LevelScene::Build(const MachineValues& values) {
  // The order of the steps is the order of creation, and so of the Starts:
  //  - the level, the hero and the counters before the machine, so the
  //    machine's start step sees their start values;
  //  - the input areas before the other counters, so those draw on top;
  //  - the input source after the machine, so a frame's windows are opened
  //    and closed before its input is judged;
  //  - the tuning panel last, once the machine and the hero exist.
  using Step = void (LevelLayout::*)();
  static constexpr Step kSteps[] = {
      &LevelLayout::SoundOutputAndHost,
      &LevelLayout::CameraAndSafeFrame,
      &LevelLayout::LevelObject,
      &LevelLayout::BackgroundLanesAndNotes,
      &LevelLayout::HeroFigure,
      &LevelLayout::TutorialHints,
      &LevelLayout::CounterCanvas,
      &LevelLayout::InputAreas,
      &LevelLayout::LifeIcons,
      &LevelLayout::ScoreCounters,
      &LevelLayout::CountdownLabel,
      &LevelLayout::ListenAlert,
      &LevelLayout::JudgementPanel,
      &LevelLayout::CompletionCelebration,
      &LevelLayout::MachineAndInputSource,
      &LevelLayout::TuningPanel,
  };
  LevelLayout layout(values);
  for (Step step : kSteps) (layout.*step)();
}

}  // namespace hopsa
