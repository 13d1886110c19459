// The player's seeing and motion options on the real level scene, on the
// manual clock: larger and high-contrast notes, the visual offset, and
// reduced motion (a still background, softer hops).
#include <algorithm>

#include "LevelTestSupport.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/UIElement.h"
#include "game/level/Note.h"
#include "game/level/Notes.h"
#include "game/level/InputArea.h"
#include "game/level/Result.h"
#include "game/options/PlayerOptions.h"

namespace hopsa::test {
namespace {

class PlayerLook : public LevelFixture {
 public:
  void TearDown() override {
    LevelFixture::TearDown();
    Services::ResetToDefaults();
    PlayerOptions::Reload();  // the next test reads the defaults again
  }
  void Use(const PlayerOptions& o) {
    Services::ResetToDefaults();
    PlayerOptions::Reload();
    PlayerOptions::Apply(o);
  }
  static float X(const char* name) { return World::Get().Find(name)->transform.localPosition.x; }
  // The first note on a lane (machine or player), or null.
  static Note* FirstNote(const char* lane) {
    for (GameObject* child : World::Get().Find(lane)->children())
      if (Note* n = child->GetComponent<Note>()) return n;
    return nullptr;
  }
};

// A hop with one note on the first tick of the player's tact: where the
// hero's top is, and whether the background moved meanwhile.
TEST_F(PlayerLook, ReducedMotionKeepsTheBackgroundStillAndHopsLower) {
  MachineValues one;
  one.patternEditorMode = true;
  one.lowPattern = {true, false, false, false, false, false, false, false};
  one.highPattern = std::vector<bool>(8, false);
  const struct {
    bool reduced;
    float top;      // highest local height of the hop
    bool scrolls;   // the two background layers moved
  } cases[] = {{false, -1.5f, true}, {true, -1.75f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reduced ? "reduced motion" : "default");
    Restart();
    PlayerOptions o;
    o.reducedMotion = c.reduced;
    Use(o);
    StartLevel(KirraLevel(), one);
    Hero::Instance->jumpTime = 0.2f;
    backend->StepFrame();
    const float far0 = X("BackgroundFar1"), near0 = X("BackgroundNear1"), near1 = X("BackgroundNear2");
    const double note = 14.0;
    Press(note, UserInputType::Low);
    const float rest = Hero::Instance->transform().localPosition.y;
    RunUntil(note);
    ASSERT_EQ(Judgements(), std::vector<std::string>{"HIT"});
    float top = rest;
    while (Time::timeAsDouble < note + 0.39) {
      backend->StepFrame();
      top = std::max(top, Hero::Instance->transform().localPosition.y);
    }
    EXPECT_NEAR(top, c.top, 0.5f / 0.2f / 64);  // within one frame of its turn
    RunUntil(note + 0.41);
    EXPECT_FLOAT_EQ(Hero::Instance->transform().localPosition.y, rest);  // back at rest, on time
    EXPECT_TRUE(UserInput::Instance->Active);
    EXPECT_EQ(X("BackgroundFar1") != far0, c.scrolls);
    EXPECT_EQ(X("BackgroundNear1") != near0, c.scrolls);
    EXPECT_EQ(X("BackgroundNear2") != near1, c.scrolls);
  }
}

// The look of the notes the level makes: size, picture, plates behind the
// lanes; on a phone-shaped screen the larger notes of both lanes stay inside
// the view, below the top bar's hearts and apart from each other.
TEST_F(PlayerLook, LargerAndHighContrastNotes) {
  const struct {
    bool larger, contrast;
    float scale;
  } cases[] = {{false, false, 0.7f}, {true, false, 1.05f}, {false, true, 0.7f}, {true, true, 1.05f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.larger ? "larger" : "normal") + (c.contrast ? ", high contrast" : ""));
    Restart();
    Canvas::SetScreenSize({1560, 720});
    PlayerOptions o;
    o.largerNotes = c.larger;
    o.highContrast = c.contrast;
    Use(o);
    StartLevel(KirraLevel());
    RunUntil(12.5);  // the machine's first tact is on screen
    Note* note = FirstNote("MachineLane");
    ASSERT_NE(note, nullptr);
    EXPECT_FLOAT_EQ(note->transform().localScale.x, c.scale);
    EXPECT_FLOAT_EQ(note->transform().localScale.y, c.scale);
    const Sprite* shown = note->spriteRenderer->sprite;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name.ends_with("Contrast"), c.contrast) << shown->path;
    int plates = 0;
    for (const char* lane : {"MachineLane", "PlayerLane"})
      for (GameObject* child : World::Get().Find(lane)->children()) plates += child->name == "ContrastPlate";
    EXPECT_EQ(plates, c.contrast ? 2 : 0);

    // The machine lane's notes stay below the top bar (1 unit), and the two
    // lanes' notes do not overlap.
    const float half = note->spriteRenderer->WorldSize().y / 2;
    const float machineY = World::Get().Find("MachineLane")->transform.localPosition.y;
    const float playerY = World::Get().Find("PlayerLane")->transform.localPosition.y;
    const Camera& cam = *Camera::main();
    EXPECT_LE(machineY + half, cam.orthographicSize - 0.8f);  // clear of the hearts and the judgement panel
    EXPECT_LE(playerY + half, machineY - half + 0.02f);       // the two lanes' notes touch at most
  }
  Canvas::SetScreenSize({1280, 720});
}

// Every picture that shows a note kind follows the look: the two hints
// (keyboard or touch), the wrong-key judgement picture, and the input
// areas' frames (blue and red, or white and black as the high-contrast plates).
TEST_F(PlayerLook, HintsJudgementPicturesAndAreasFollowTheHighContrastLook) {
  const struct {
    bool contrast;
    RuntimePlatform platform;
    const char* hint;  // the left hint's picture
  } cases[] = {
      {false, RuntimePlatform::Desktop, "TutorialLeft"},
      {true, RuntimePlatform::Desktop, "TutorialLeftContrast"},
      {false, RuntimePlatform::Android, "TutorialTouchLeft"},
      {true, RuntimePlatform::Android, "TutorialTouchLeftContrast"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    Restart();
    Application::SetPlatform(c.platform);
    PlayerOptions o;
    o.highContrast = c.contrast;
    Use(o);
    StartLevel(KirraLevel());
    backend->StepFrame();
    auto spriteOf = [](const char* name) -> std::string {
      const Sprite* s = World::Get().Find(name)->GetComponent<SpriteRenderer>()->sprite;
      return s ? s->name : "(none)";
    };
    EXPECT_EQ(spriteOf("TutorialLeft"), c.hint);
    EXPECT_EQ(spriteOf("TutorialRight").ends_with("Contrast"), c.contrast);
    ASSERT_TRUE(Result::Instance && Result::Instance->wrongKeyPicture);
    const Sprite* wrongKey = Result::Instance->PictureOf(false, "wrong input type");
    ASSERT_NE(wrongKey, nullptr);
    EXPECT_EQ(wrongKey->name, c.contrast ? "JudgementWrongKeyContrast" : "JudgementWrongKey");
    const InputArea* high = World::Get().Find("InputAreaHigh")->GetComponent<InputArea>();
    const InputArea* low = World::Get().Find("InputAreaLow")->GetComponent<InputArea>();
    auto luma = [](Color k) { return 0.2126f * k.r + 0.7152f * k.g + 0.0722f * k.b; };
    if (c.contrast) {
      EXPECT_GT(luma(high->outlineColor), 0.9f);  // white, as the high note's plate
      EXPECT_LT(luma(low->outlineColor), 0.1f);   // black, as the low note's plate
    } else {
      EXPECT_GT(high->outlineColor.b, high->outlineColor.r);  // blue
      EXPECT_GT(low->outlineColor.r, low->outlineColor.b);    // red
    }
  }
  Application::SetPlatform(RuntimePlatform::Desktop);
}

// visualOffsetMs > 0 (seen late) draws each note that many milliseconds of
// movement further along: it reaches the hit line that much before its play
// time. Judging does not move.
TEST_F(PlayerLook, TheVisualOffsetDrawsNotesAheadBySeenLateness) {
  const struct {
    float offsetMs;
    double early;  // how long before its play time the note is drawn on the hit line
  } cases[] = {{0, 0}, {100, 0.1}, {-50, -0.05}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offsetMs);
    Restart();
    PlayerOptions o;
    o.visualOffsetMs = c.offsetMs;
    Use(o);
    StartLevel(KirraLevel());
    RunUntil(10.2);
    Note* note = FirstNote("MachineLane");
    ASSERT_NE(note, nullptr);
    // A machine note stands on the hit line when its sound starts.
    const double play = note->time + Audio::OutputDelay();
    World::Get().SetClock(play - c.early);
    note->Move();
    EXPECT_NEAR(note->transform().localPosition.x, 0.0f, 1e-4f) << "play time " << play;
  }
}

}  // namespace
}  // namespace hopsa::test
