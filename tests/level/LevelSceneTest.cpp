// What the level scene shows while it runs: life icons, the Freestyle score,
// the count-in numbers, the Nightmare look, notes, the hero, the background
// and the input areas. The real scene on the headless backend's manual clock.
#include <cmath>

#include "LevelTestSupport.h"
#include "engine/Audio.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "game/level/Countdown.h"
#include "game/level/InputAlert.h"
#include "game/level/InputArea.h"
#include "game/level/Life.h"
#include "game/level/NightmareDarkness.h"
#include "game/level/Note.h"
#include "game/level/Notes.h"
#include "game/level/Score.h"
#include "game/level/presentation/Celebration.h"
#include "game/sound/AudioPlayer.h"
#include "template/presentation/SafeFrame.h"
#include "engine/Camera.h"
#include "game/level/presentation/HorizontalMove.h"

namespace hopsa::test {
namespace {

class LevelScreen : public LevelFixture {
 public:
  // The sprite each life icon shows, as "ok" or "ko".
  std::vector<std::string> IconsShown() const {
    std::vector<std::string> out;
    for (const auto& icon : Lives::Instance->lives) {
      const Life* life = icon->GetComponent<Life>();
      const Sprite* shown = life->image->sprite;
      out.push_back(shown == life->ok ? "ok" : shown == life->ko ? "ko" : "?");
    }
    return out;
  }
  Text& CountdownText() { return *Countdown::Instance->text; }
  void StepUntil(double t) {
    while (Time::timeAsDouble < t - 1e-9) backend->StepFrame();
  }
};

using Icons = std::vector<std::string>;

TEST_F(LevelScreen, LifeIconsTurnOneByOneAndTheThirdLossEndsTheGame) {
  StartLevel(KirraLevel());
  RunUntil(9.6);
  EXPECT_EQ(IconsShown(), (Icons{"ok", "ok", "ok"}));
  const Icons after[] = {{"ok", "ok", "ko"}, {"ok", "ko", "ko"}, {"ko", "ko", "ko"}};
  for (int lost = 1; lost <= 3; ++lost) {
    while (LivesLeft() > 3 - lost) backend->StepFrame();  // nobody plays
    EXPECT_EQ(IconsShown(), after[lost - 1]) << lost;
    EXPECT_EQ(Events("gameover").size(), lost == 3 ? 1u : 0u) << lost;
  }
  const double over = Events("gameover")[0]["t"];
  RunUntil(over + 0.9);
  EXPECT_TRUE(Events("scene").size() == 1u || Events("scene").back()["name"] == "Level");
  RunUntil(over + 1.05);
  EXPECT_EQ(Events("scene").back()["name"], "Level Select");
}

// A completed level celebrates within the second before Level Select: the big
// star has popped up and the little ones fly out; a lost level does not.
TEST_F(LevelScreen, ACompletedLevelCelebratesBeforeLevelSelect) {
  StartLevel(KirraLevel(LevelDifficulty::Hard, 1));
  AddAutoPlayer();
  Celebration& c = *Celebration::Instance;
  while (Time::timeAsDouble < 60) {
    backend->StepFrame();
    if (!Events("completed").empty()) break;
    ASSERT_EQ(c.star->color.a, 0.0f) << "shown before the level was completed";
  }
  ASSERT_EQ(Events("completed").size(), 1u);
  const double done = Events("completed")[0]["t"];
  EXPECT_TRUE(c.playing());
  RunUntil(done + 0.4);
  EXPECT_EQ(c.star->color.a, 1.0f);
  EXPECT_GT(c.star->rect().sizeDelta.x, 300);
  float farthest = 0;
  for (const auto& spark : c.sparks) farthest = std::max(farthest, std::abs(spark->rect().anchoredPosition.x));
  EXPECT_GT(farthest, 200);
  RunUntil(done + 1.05);
  EXPECT_EQ(Events("scene").back()["name"], "Level Select");
}

// During the first level's spoken help the hero stands on screen and each
// input area lights while the voice names it; the machine still starts when
// the help has ended.
TEST_F(LevelScreen, TheHelpLightsEachAreaAsItNamesItWhileTheHeroStands) {
  Resources::RegisterClip("Sounds/HelpDesktop", 8.4f);  // as long as the real one (other tests shorten it)
  StartLevel(MakeLevel(HeroName::Tumbo, LevelDifficulty::Easy));
  backend->StepFrame();
  const AudioClip* help = AudioPlayer::Instance->HelpClip();
  ASSERT_NE(help, nullptr);
  auto cues = json::parse(*Resources::LoadText("Sounds/HelpCues.json"))[help->name];
  const double start = 9.5, high = cues["high"], low = cues["low"];
  ASSERT_LT(high, low);
  ASSERT_LT(low, help->length);
  InputArea& highArea = *World::Get().Find("InputAreaHigh")->GetComponent<InputArea>();
  InputArea& lowArea = *World::Get().Find("InputAreaLow")->GetComponent<InputArea>();
  const SpriteRenderer* figure = World::Get().Find("HeroAnimation")->GetComponent<SpriteRenderer>();
  auto lit = [&] { return std::make_pair(highArea.color.a > 0, lowArea.color.a > 0); };
  RunUntil(start + high / 2);
  EXPECT_EQ(lit(), std::make_pair(false, false));
  EXPECT_NE(figure->sprite, nullptr);  // standing, before the machine makes it run
  EXPECT_EQ(level().phase, LevelPhase::Silence);
  RunUntil(start + (high + low) / 2);
  EXPECT_EQ(lit(), std::make_pair(true, false));
  RunUntil(start + (low + help->length) / 2);
  EXPECT_EQ(lit(), std::make_pair(false, true));
  RunUntil(start + help->length + 0.05);
  EXPECT_EQ(lit(), std::make_pair(false, false));
  EXPECT_EQ(highArea.outlineThickness, 6);
  EXPECT_EQ(level().phase, LevelPhase::Click);  // the help's length is still the delay
}

// The level stays whole on every screen shape: the camera shows at least the
// 12.8 x 7.2 design view (wider on screens narrower than 16:9), the safe frame
// is that 16:9 view, and every counter, label and picture stands inside it on
// the screen; only the input areas reach beyond it (they are the screen's
// halves).
TEST_F(LevelScreen, TheLevelStaysWholeOnEveryScreenShape) {
  const Vec2 screens[] = {{1280, 720}, {1024, 768}, {1440, 720}, {720, 1560}};
  for (Vec2 screen : screens) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    Restart();
    Canvas::SetScreenSize(screen);
    StartLevel(KirraLevel());
    backend->StepFrame();
    Camera& camera = *Camera::main();
    const float viewH = 2 * camera.orthographicSize, viewW = viewH * camera.aspect();
    EXPECT_GE(viewW, 12.8f - 1e-3f);
    EXPECT_GE(viewH, 7.2f - 1e-3f);
    ASSERT_TRUE(safeframe::SafeFrame::SI);
    EXPECT_NEAR(safeframe::SafeFrame::SI->FrameDimensions().x, 12.8f, 1e-3f);
    EXPECT_NEAR(safeframe::SafeFrame::SI->FrameDimensions().y, 7.2f, 1e-3f);
    // The safe frame on the screen: the largest centred 16:9 rectangle.
    const float w = std::min(screen.x, screen.y * 16 / 9), h = w * 9 / 16;
    const Rect frame{(screen.x - w) / 2, (screen.y - h) / 2, w, h};
    std::vector<UIElement*> elements;
    World::Get().FindObjectsOfType(elements);
    int checked = 0;
    for (UIElement* e : elements) {
      if (dynamic_cast<InputArea*>(e)) continue;
      const Rect r = e->rect().ScreenRect();
      if (r.w <= 0 || r.h <= 0) continue;
      ++checked;
      EXPECT_GE(r.x, frame.x - 0.5f) << e->gameObject().name;
      EXPECT_GE(r.y, frame.y - 0.5f) << e->gameObject().name;
      EXPECT_LE(r.x + r.w, frame.x + frame.w + 0.5f) << e->gameObject().name;
      EXPECT_LE(r.y + r.h, frame.y + frame.h + 0.5f) << e->gameObject().name;
    }
    EXPECT_GT(checked, 10);
  }
  Canvas::SetScreenSize({1280, 720});
}

TEST_F(LevelScreen, FreestyleScoreCountsGrooveTicksAndStandsStillOtherwise) {
  StartLevel(KirraLevel(LevelDifficulty::Freestyle, 3));
  int last = Score::score;
  int rises = 0, risesOutsideGroove = 0;
  double firstRise = -1;
  // Nobody plays: Groove, a lost life, silence and a new count-in, Groove again.
  while (LivesLeft() > 1) {
    const LevelPhase before = level().phase;
    backend->StepFrame();
    const int now = Score::score;
    ASSERT_LE(now - last, 1) << "more than one point in a frame at " << Time::timeAsDouble;
    if (now != last) {
      ++rises;
      if (firstRise < 0) firstRise = Time::timeAsDouble;
      if (before != LevelPhase::Groove && level().phase != LevelPhase::Groove) ++risesOutsideGroove;
    }
    last = now;
  }
  EXPECT_EQ(risesOutsideGroove, 0);
  EXPECT_EQ(rises, Score::score);
  // The first point comes with the first machine tick, at 12 s (T = 0.25 s).
  EXPECT_NEAR(firstRise, 12.0, 1 / 64.0);
  // Between the first loss and the next Groove the score stands still.
  const double lost = Events("lives")[0]["t"];
  double grooveAgain = 0;
  for (const auto& p : Events("phase"))
    if (p["phase"] == "Groove" && p["t"].get<double>() > lost) {
      grooveAgain = p["t"];
      break;
    }
  ASSERT_GT(grooveAgain, lost + 1.5);
  // Groove begins with the last click; the first tick follows as long after
  // it as it did at the start. One point per tick from there to each loss.
  const double lead = firstRise - Events("phase")[1]["t"].get<double>();
  auto ticks = [](double from, double to) { return static_cast<int>(std::floor((to - from) / 0.25 + 1e-6)) + 1; };
  EXPECT_EQ(Score::score, ticks(12.0, lost) + ticks(grooveAgain + lead, Events("lives")[1]["t"].get<double>()));
}

TEST_F(LevelScreen, OnlyTheFirstCountInIsSeen) {
  StartLevel(KirraLevel());
  RunUntil(11.9);
  const auto first = Events("countdown");
  ASSERT_EQ(first.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const double at = first[i]["t"];
    Restart();
    StartLevel(KirraLevel());
    StepUntil(at);
    EXPECT_EQ(CountdownText().text, std::to_string(4 - i));
    EXPECT_FLOAT_EQ(CountdownText().color.a, 1) << i;
    StepUntil(at + 0.125);  // half a tick: half faded
    EXPECT_NEAR(CountdownText().color.a, 0.5f, 1e-3) << i;
    StepUntil(at + 0.25);
    EXPECT_FLOAT_EQ(CountdownText().color.a, 0) << i;
    EXPECT_EQ(CountdownText().gameObject().activeInHierarchy(), i < 3) << i;
  }
  // After a lost life the machine counts in again, and nothing shows.
  RunUntil(18.0);
  ASSERT_EQ(LivesLeft(), 2);
  const size_t seen = Events("countdown").size();
  while (Events("countdown").size() < seen + 4) {
    backend->StepFrame();
    ASSERT_FALSE(CountdownText().gameObject().activeInHierarchy()) << Time::timeAsDouble;
  }
}

TEST_F(LevelScreen, NightmareDarkensTheScreenAndWhitensTheTexts) {
  struct Case {
    LevelDifficulty difficulty;
    bool dark;
  } cases[] = {{LevelDifficulty::Nightmare, true}, {LevelDifficulty::Hard, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.difficulty));
    Restart();
    StartLevel(KirraLevel(c.difficulty));
    backend->StepFrame();
    const double start = Time::timeAsDouble;
    GameObject& overlay = NightmareDarkness::Instance->gameObject();
    EXPECT_EQ(overlay.activeSelf(), c.dark);
    const SpriteRenderer& sprite = *overlay.GetComponent<SpriteRenderer>();
    // A count-in number and the alert for a refused input (a key during the count-in).
    const Color authored = Countdown::Instance->text->color;
    Press(10.5, UserInputType::High);
    RunUntil(10.5);
    const Color white = Color::White();
    const Text& number = CountdownText();
    const Text& alert = *InputAlert::Instance->text;
    EXPECT_EQ(Events("refused").size(), 1u);
    EXPECT_FLOAT_EQ(alert.color.a, 1);
    if (c.dark) {
      EXPECT_EQ(number.color, white);
      EXPECT_EQ(alert.color, white);
    } else {
      EXPECT_FALSE(number.color.r == 1 && number.color.g == 1 && number.color.b == 1);
      EXPECT_FALSE(alert.color.r == 1 && alert.color.g == 1 && alert.color.b == 1);
      EXPECT_EQ((Color{number.color.r, number.color.g, number.color.b, 0}),
                (Color{authored.r, authored.g, authored.b, 0}));
    }
    if (c.dark) {  // the overlay fades in over 4 s to 0.95
      RunUntil(start + 2.0);
      EXPECT_NEAR(sprite.color.a, 0.475f, 0.01f);
      RunUntil(start + 4.1);
      EXPECT_FLOAT_EQ(sprite.color.a, 0.95f);
    }
  }
}

TEST_F(LevelScreen, NotesReachTheHitLineAtTheirPlayTime) {
  // A machine that only holds its time scale, and the notes with speed 4.
  GameObject& machineObject = GameObject::Create("Machine");
  Machine& m = machineObject.AddComponent<Machine>();
  GameObject& automat = GameObject::Create("MachineLane");
  GameObject& human = GameObject::Create("PlayerLane");
  automat.transform.localPosition = human.transform.localPosition = Vec3(-4.6f, 1, 0);
  Sprite highMachine, lowMachine, highPlayer, lowPlayer;
  GameObject::Create("Notes").AddComponent<Notes>([&](Notes& n) {
    n.automatParent = &automat;
    n.humanParent = &human;
    n.speed = 4;
    n.noteTemplate = [&](GameObject& lane) -> GameObject& {
      GameObject& o = GameObject::Create("Note", &lane);
      o.AddComponent<SpriteRenderer>();
      o.AddComponent<Note>([&](Note& note) {
        note.automatVisualHigh = &highMachine;
        note.automatVisualLow = &lowMachine;
        note.userVisualHigh = &highPlayer;
        note.userVisualLow = &lowPlayer;
      });
      return o;
    };
  });

  struct Position {
    float timeScale;
    double now;
    float x;
  } positions[] = {{1, 11.0, 4}, {1, 12.0, 0}, {1, 12.5, -2}, {2, 11.0, 2}};
  // The player's note stands on the hit line at its play time; the machine's
  // note when its sound starts, the sound delay later (a 31.25 ms allowance
  // and the recorder's buffer).
  Audio::SetFrameAllowance(0.03125);
  const double delay = Audio::OutputDelay();
  ASSERT_GE(delay, 0.03125);
  World::Get().SetClock(10.0);
  Notes::Instance->NewNote(std::make_shared<NoteConfig>(12.0, UserInputType::High, 0.25f, 1), true);
  Note& machineNote = *automat.children().back()->GetComponent<Note>();
  Notes::Instance->NewNote(std::make_shared<NoteConfig>(12.0, UserInputType::High, 0.25f, 1), false);
  Note& playerNote = *human.children().back()->GetComponent<Note>();
  for (const Position& p : positions) {
    m.timeScale = p.timeScale;
    for (auto [note, at] : {std::pair{&machineNote, p.now + delay}, std::pair{&playerNote, p.now}}) {
      World::Get().SetClock(at);
      note->Move();
      EXPECT_NEAR(note->transform().localPosition.x, p.x, 1e-5f) << at << " at timeScale " << p.timeScale;
      EXPECT_FLOAT_EQ(note->transform().localPosition.y, 0);
    }
  }
  Audio::SetFrameAllowance(Audio::kFrameAllowance);

  struct Look {
    UserInputType type;
    bool automat;
    const Sprite* sprite;
    GameObject* lane;
  } looks[] = {{UserInputType::High, true, &highMachine, &automat},
               {UserInputType::Low, true, &lowMachine, &automat},
               {UserInputType::High, false, &highPlayer, &human},
               {UserInputType::Low, false, &lowPlayer, &human}};
  for (const Look& l : looks) {
    Notes::Instance->NewNote(std::make_shared<NoteConfig>(12.0, l.type, 0.25f, 1), l.automat);
    GameObject& made = *l.lane->children().back();
    EXPECT_EQ(made.GetComponent<SpriteRenderer>()->sprite, l.sprite) << EnumName(l.type) << " " << l.automat;
  }
}

TEST_F(LevelScreen, EachHeroRunsAtItsOwnHeightInItsOwnPictures) {
  const std::pair<HeroName, float> heights[] = {{HeroName::Tumbo, 0},     {HeroName::Kirra, 0},
                                                {HeroName::Oskel, 0.38f}, {HeroName::Vesna, 0.44f},
                                                {HeroName::Lidka, 0.38f}};
  for (auto [hero, height] : heights) {
    SCOPED_TRACE(EnumName(hero));
    Restart();
    StartLevel(MakeLevel(hero, LevelDifficulty::Hard));
    RunUntil(10.5);
    GameObject& figure = *Hero::Instance->heroAnimation;
    EXPECT_FLOAT_EQ(figure.transform.localPosition.y, height);
    const Sprite* shown = figure.GetComponent<SpriteRenderer>()->sprite;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->path.rfind("Images/Characters/" + EnumName(hero) + "/" + EnumName(hero), 0), 0u) << shown->path;
  }
}

TEST_F(LevelScreen, AHopAndAFallLastTheirTimeScaledDurations) {
  // A hand-made tact with one note on its first tick; misses cost nothing.
  MachineValues one;
  one.patternEditorMode = true;
  one.lowPattern = {true, false, false, false, false, false, false, false};
  one.highPattern = std::vector<bool>(8, false);
  StartLevel(KirraLevel(), one);
  Hero::Instance->jumpTime = 0.2f;
  const double note = 14.0;  // the first player tact's first tick
  Press(note, UserInputType::Low);
  const float rest = Hero::Instance->transform().localPosition.y;
  RunUntil(note);
  ASSERT_EQ(Judgements(), std::vector<std::string>{"HIT"});
  EXPECT_FALSE(UserInput::Instance->Active);
  float top = rest;
  while (Time::timeAsDouble < note + 0.39) {
    backend->StepFrame();
    top = std::max(top, Hero::Instance->transform().localPosition.y);
  }
  EXPECT_NEAR(top, -1.5f, 0.5f / 0.2f / 64);  // the top of the hop, within one frame of it
  EXPECT_FALSE(UserInput::Instance->Active);
  RunUntil(note + 0.41);
  EXPECT_TRUE(UserInput::Instance->Active);  // 2 x 0.2 s
  EXPECT_FLOAT_EQ(Hero::Instance->transform().localPosition.y, rest);

  // A fall with fallTime 1.5 at timeScale 2 lasts 3 s before the machine restarts.
  Restart();
  StartLevel(KirraLevel(LevelDifficulty::Hard, 3, 2));
  Hero::Instance->fallTime = 1.5f;
  while (LivesLeft() == 3) backend->StepFrame();  // nobody plays
  const double lost = Time::timeAsDouble;
  EXPECT_TRUE(Hero::falling);
  RunUntil(lost + 2.95);
  EXPECT_TRUE(Hero::falling);
  EXPECT_EQ(level().phase, LevelPhase::Silence);
  RunUntil(lost + 3.05);
  EXPECT_FALSE(Hero::falling);
  EXPECT_EQ(level().phase, LevelPhase::Click);
  EXPECT_NEAR(Events("phase").back()["t"].get<double>(), lost + 3.0, 2 / 64.0);
}

TEST_F(LevelScreen, EachBackgroundLayerIsAnEndlessStripOfTwoPieces) {
  MachineValues endless;  // misses cost nothing: the level runs on
  endless.patternEditorMode = true;
  StartLevel(KirraLevel(), endless);
  std::vector<std::pair<GameObject*, GameObject*>> layers;
  for (const char* layer : {"BackgroundFar", "BackgroundNear"}) {
    SCOPED_TRACE(layer);
    GameObject* a = World::Get().Find(std::string(layer) + "1");
    GameObject* b = World::Get().Find(std::string(layer) + "2");
    ASSERT_TRUE(a && b);
    layers.push_back({a, b});
    const HorizontalMove& move = *a->GetComponent<HorizontalMove>();
    EXPECT_FLOAT_EQ(move.width, 12.8f);
    EXPECT_LT(move.speed, 0);
    EXPECT_EQ(b->GetComponent<HorizontalMove>()->speed, move.speed);
    EXPECT_FLOAT_EQ(a->transform.localPosition.x, 0);
    EXPECT_FLOAT_EQ(b->transform.localPosition.x, 12.8f);
  }
  // Long enough for both pieces of each layer to wrap at least once.
  double wraps = 0;
  for (int frame = 0; frame < 64 * 40; ++frame) {
    backend->StepFrame();
    for (auto [a, b] : layers) {
      const float xa = a->transform.localPosition.x, xb = b->transform.localPosition.x;
      ASSERT_NEAR(std::fabs(xa - xb), 12.8f, 1e-3) << a->name << " frame " << frame;
      ASSERT_GE(std::min(xa, xb), -12.8f);
      if (std::max(xa, xb) > 12.8f - 0.05f && frame > 0) wraps += 1;
    }
  }
  EXPECT_GT(wraps, 0);
}

// Each input area is the whole left or right half of the screen below the top
// bar (a development build leaves the middle fifth to its tuning panel), at
// least a third of the width and 20 mm on phones; touch screens show hints of
// a finger tapping the area instead of a key.
TEST_F(LevelScreen, InputAreasAreTheHalvesBelowTheTopBar) {
  struct Screen {
    const char* name;
    Vec2 pixels;
    float pixelsPerInch;  // 0: a desktop window, no size on a desk to check
  } screens[] = {
      {"4-inch phone", {1136, 640}, 326},  {"4.7-inch phone", {1334, 750}, 326},
      {"6-inch phone", {2340, 1080}, 400}, {"budget phone", {1600, 720}, 270},
      {"tablet", {2048, 1536}, 264},       {"desktop window", {1280, 720}, 0},
  };
  constexpr float kMmPerInch = 25.4f;
  for (bool development : {false, true}) {
    SCOPED_TRACE(development ? "development build" : "release build");
    Restart();
    Application::SetDevelopmentBuild(development);
    StartLevel(KirraLevel());
    backend->StepFrame();
    InputArea& high = *World::Get().Find("InputAreaHigh")->GetComponent<InputArea>();
    InputArea& low = *World::Get().Find("InputAreaLow")->GetComponent<InputArea>();
    EXPECT_EQ(high.type, UserInputType::High);
    EXPECT_EQ(low.type, UserInputType::Low);
    for (const Screen& s : screens) {
      SCOPED_TRACE(s.name);
      Canvas::SetScreenSize(s.pixels);
      const Rect h = high.rect().ScreenRect(), l = low.rect().ScreenRect();
      EXPECT_LE(h.x + h.w, l.x + 0.5f);  // high on the left, like its arrow key; no overlap
      if (!development) EXPECT_NEAR(h.x + h.w, l.x, 0.5f);  // they meet in the middle
      EXPECT_NEAR(h.x, 0, 0.5f);                              // from the screen's edges
      EXPECT_NEAR(l.x + l.w, s.pixels.x, 0.5f);
      for (const Rect& r : {h, l}) {
        EXPECT_GE(r.w, s.pixels.x / 3);
        EXPECT_NEAR(r.y + r.h, s.pixels.y, 0.5f);                                  // down to the bottom
        EXPECT_NEAR(r.y, s.pixels.y * 110.0f / 720.0f, 0.5f);                         // up to the top bar
        if (s.pixelsPerInch > 0) EXPECT_GE(r.w / s.pixelsPerInch * kMmPerInch, 20.0f);
      }
    }
    Canvas::SetScreenSize({1280, 720});
  }
  for (RuntimePlatform p : {RuntimePlatform::Android, RuntimePlatform::Desktop}) {
    Restart();
    Application::SetPlatform(p);
    StartLevel(KirraLevel());
    backend->StepFrame();
    const bool touch = p == RuntimePlatform::Android;
    const Sprite* left = World::Get().Find("TutorialLeft")->GetComponent<SpriteRenderer>()->sprite;
    const Sprite* right = World::Get().Find("TutorialRight")->GetComponent<SpriteRenderer>()->sprite;
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->name, touch ? "TutorialTouchLeft" : "TutorialLeft");
    EXPECT_EQ(right->name, touch ? "TutorialTouchRight" : "TutorialRight");
  }
}

}  // namespace
}  // namespace hopsa::test
