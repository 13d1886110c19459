// Player input and its judgement: the five messages, the penalty, the input step.
#include <functional>

#include "LevelTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "game/level/InputAlert.h"
#include "game/level/Note.h"
#include "game/level/Notes.h"
#include "game/level/Result.h"
#include "game/level/Score.h"
#include "game/shell/AppState.h"

namespace hopsa::test {
namespace {

class Judging : public LevelFixture {
 public:
  // The non-rest notes of tact 1 (the first player tact), known once the machine has started.
  std::vector<std::shared_ptr<NoteConfig>> PlayerNotes() {
    std::vector<std::shared_ptr<NoteConfig>> out;
    for (size_t i = 8; i < 16 && i < machine().noteList.size(); ++i)
      if (machine().noteList[i]->InputType != UserInputType::None) out.push_back(machine().noteList[i]);
    return out;
  }
  std::shared_ptr<NoteConfig> PlayerRest() {
    for (size_t i = 8; i < 16; ++i)
      if (machine().noteList[i]->InputType == UserInputType::None) return machine().noteList[i];
    return nullptr;
  }
  static UserInputType Other(UserInputType t) {
    return t == UserInputType::High ? UserInputType::Low : UserInputType::High;
  }
  int NotesFading() {
    int n = 0;
    for (GameObject* lane : {Notes::Instance->automatParent.get(), Notes::Instance->humanParent.get()})
      for (GameObject* c : lane->children())
        if (c->GetComponent<Note>()->gettingDestroyed) ++n;
    return n;
  }
  int NotesShown() {
    return static_cast<int>(Notes::Instance->automatParent->children().size() +
                            Notes::Instance->humanParent->children().size());
  }
};

struct JudgementCase {
  const char* name;
  float toleranceScale;
  float jumpTime;
  // Presses relative to the first player note: offset from its play time, and
  // whether the key matches the note; or at a rest's play time.
  std::function<void(Judging&, const NoteConfig& note, const NoteConfig& rest)> press;
  std::vector<std::string> messages;
  bool correct;
  int livesLeft;
};

TEST_F(Judging, EveryMessageHasItsCause) {
  const JudgementCase cases[] = {
      {"hit", 1, 0.08f, [](Judging& j, const NoteConfig& n, const NoteConfig&) { j.Press(n.PlayTime, n.InputType); },
       {"HIT"}, true, 3},
      {"wrong type", 1, 0.08f,
       [](Judging& j, const NoteConfig& n, const NoteConfig&) { j.Press(n.PlayTime, Other(n.InputType)); },
       {"wrong input type"}, false, 2},
      {"on a rest", 1, 0.08f,
       [](Judging& j, const NoteConfig& n, const NoteConfig& rest) { j.Press(rest.PlayTime, n.InputType); },
       {"input not in tolerance interval"}, false, 2},
      {"again after the hop, same window", 2, 0.01f,
       [](Judging& j, const NoteConfig& n, const NoteConfig&) {
         j.Press(n.PlayTime + 1 / 64.0, n.InputType);
         j.Press(n.PlayTime + 0.125, n.InputType);
       },
       {"HIT", "input already completed"}, false, 2},
      {"no input", 1, 0.08f, [](Judging&, const NoteConfig&, const NoteConfig&) {}, {"input interval missed"}, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartLevel(KirraLevel(LevelDifficulty::Hard, 3, 1, c.toleranceScale));
    Hero::Instance->jumpTime = c.jumpTime;
    RunUntil(10.0);
    auto notes = PlayerNotes();
    ASSERT_FALSE(notes.empty());
    const NoteConfig& note = *notes[0];
    c.press(*this, note, *PlayerRest());
    // Frame by frame, to look at the notes in the frame a life is lost.
    int fadingAtLoss = -1, shownAtLoss = -1;
    while (Time::timeAsDouble < note.End + 0.01) {
      backend->StepFrame();
      if (LivesLeft() < 3 && fadingAtLoss < 0) {
        fadingAtLoss = NotesFading();
        shownAtLoss = NotesShown();
      }
    }
    EXPECT_EQ(Judgements(), c.messages);
    EXPECT_EQ(Events("judgement").back()["correct"], c.correct);
    EXPECT_EQ(LivesLeft(), c.livesLeft);
    if (c.livesLeft < 3) {
      EXPECT_TRUE(Hero::falling);
      EXPECT_EQ(level().phase, LevelPhase::Silence);
      EXPECT_GT(shownAtLoss, 0);
      EXPECT_EQ(fadingAtLoss, shownAtLoss);  // every note on screen fades out
      const double lost = Events("lives")[0]["t"];
      RunUntil(lost + 0.45);
      EXPECT_EQ(NotesShown(), 0);  // 0.2 s fade, 0.2 s wait
    } else {
      EXPECT_FALSE(Hero::falling);
      EXPECT_EQ(level().phase, LevelPhase::Groove);
      EXPECT_TRUE(note.Completed);
    }
  }
}

TEST_F(Judging, InputIsRefusedDuringTheCountInAndTheMachinesTact) {
  StartLevel(KirraLevel());
  RunUntil(9.6);
  EXPECT_FALSE(UserInput::Instance->Active);  // until the machine has started
  RunUntil(10.0);
  EXPECT_TRUE(UserInput::Instance->Active);
  Press(10.75, UserInputType::High);  // count-in
  Press(12.6, UserInputType::Low);    // machine tact
  RunUntil(10.75);
  EXPECT_EQ(InputAlert::Instance->text->color.a, 1.0f);  // shown at once
  RunUntil(13.0);
  // The second refusal shows the alert for its own two seconds: the first
  // showing's fade (due at 12.75) no longer cuts it short.
  EXPECT_EQ(InputAlert::Instance->text->color.a, 1.0f);
  auto refused = Events("refused");
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0]["t"].get<double>(), 10.75);
  EXPECT_EQ(refused[1]["t"].get<double>(), 12.609375);
  EXPECT_TRUE(Events("input").empty());
  EXPECT_TRUE(Judgements().empty());
  EXPECT_EQ(LivesLeft(), 3);
  // No input sound: only the soft refusal, and the ear beside the alert.
  for (const auto& p : backend->plays())
    if (p.time == 10.75) EXPECT_EQ(p.clip, "Refused");
  EXPECT_EQ(InputAlert::Instance->picture->color.a, 1.0f);
}

// Beside each judgement text a picture says the same without reading, and the
// lane whose turn it is is lit.
TEST_F(Judging, PicturesAndLightsSayWhatHappensWithoutReading) {
  StartLevel(KirraLevel());
  Result& result = *Result::Instance;
  const std::pair<const char*, const Sprite*> pictures[] = {
      {"HIT", result.hitPicture},
      {"input not in tolerance interval", result.timePicture},
      {"input already completed", result.timePicture},
      {"wrong input type", result.wrongKeyPicture},
      {"input interval missed", result.missedPicture},
  };
  for (const auto& [message, picture] : pictures) {
    SCOPED_TRACE(message);
    ASSERT_NE(picture, nullptr);
    result.Play(std::string_view(message) == "HIT", message);
    EXPECT_EQ(result.picture->sprite, picture);
    EXPECT_EQ(result.picture->color.a, 1.0f);
  }
  EXPECT_NE(result.hitPicture, result.timePicture);
  EXPECT_NE(result.missedPicture, result.wrongKeyPicture);

  auto lit = [] {
    GameObject* m = World::Get().Find("MachineLaneLight");
    GameObject* p = World::Get().Find("PlayerLaneLight");
    return std::make_pair(m->GetComponent<SpriteRenderer>()->color.a > 0, p->GetComponent<SpriteRenderer>()->color.a > 0);
  };
  RunUntil(10.5);  // counting in
  EXPECT_EQ(lit(), std::make_pair(true, false));
  RunUntil(12.5);  // the machine's tact
  EXPECT_EQ(lit(), std::make_pair(true, false));
  const NoteConfig& first = *PlayerNotes()[0];
  RunUntil(14.1);  // the player's tact
  EXPECT_EQ(lit(), std::make_pair(false, true));
  RunUntil(first.End + 0.1);  // missed: silent until the restart
  ASSERT_EQ(level().phase, LevelPhase::Silence);
  EXPECT_EQ(lit(), std::make_pair(false, false));
}

TEST_F(Judging, BothKeysInOneFrameAreOneLowInput) {
  StartLevel(KirraLevel());
  RunUntil(10.0);
  const NoteConfig& n = *PlayerNotes()[0];
  Press(n.PlayTime, UserInputType::High);
  Press(n.PlayTime, UserInputType::Low);
  RunUntil(n.PlayTime + 0.1);
  auto inputs = Events("input");
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(inputs[0]["type"], "Low");
  EXPECT_EQ(Judgements(),
            std::vector<std::string>{n.InputType == UserInputType::Low ? "HIT" : "wrong input type"});
}

TEST_F(Judging, OnScreenAreasGiveHighOnTheLeftAndLowOnTheRight) {
  Canvas::SetScreenSize({1280, 720});
  StartLevel(KirraLevel());
  RunUntil(10.0);
  auto notes = PlayerNotes();
  for (const auto& n : notes)
    backend->Click(n->PlayTime, n->InputType == UserInputType::High ? Vec2(200, 360) : Vec2(1080, 360));
  RunUntil(16.0);
  auto inputs = Events("input");
  ASSERT_EQ(inputs.size(), notes.size());
  for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(inputs[i]["type"], EnumName(notes[i]->InputType));
  EXPECT_EQ(Judgements(), std::vector<std::string>(notes.size(), "HIT"));
}

TEST_F(Judging, AKeyReplacesAPointerInputOfTheSameFrame) {
  StartLevel(KirraLevel());
  RunUntil(10.0);
  auto notes = PlayerNotes();
  const NoteConfig& n = *notes[0];
  RunUntil(n.PlayTime - 1 / 64.0);
  if (n.InputType == UserInputType::Low)
    UserInput::Instance->HighPointerDown();
  else
    UserInput::Instance->LowPointerDown();
  Press(n.PlayTime, n.InputType);
  RunUntil(n.PlayTime);
  EXPECT_EQ(Events("input").size(), 1u);
  EXPECT_EQ(Judgements(), std::vector<std::string>{"HIT"});
}

TEST_F(Judging, HittingTheLastNoteOfATactAlsoPlaysTheEffect) {
  StartLevel(KirraLevel());
  RunUntil(10.0);
  auto notes = PlayerNotes();
  ASSERT_TRUE(notes.back()->IsLastNoteInPattern);
  for (const auto& n : notes) Press(n->PlayTime, n->InputType);
  RunUntil(16.0);
  int effects = 0;
  for (const auto& p : backend->plays())
    if (p.source == "beat" && p.volume == 0.5f) {
      ++effects;
      EXPECT_EQ(p.time, static_cast<float>(notes.back()->PlayTime));
    }
  EXPECT_EQ(effects, 1);
}

TEST_F(Judging, OnePenaltyPerFall) {
  // An input in the frame a note's window closes unheard: the miss comes first
  // (the machine steps before the input), and the input costs nothing more.
  StartLevel(KirraLevel());
  RunUntil(10.0);
  const NoteConfig& n = *PlayerNotes()[0];
  Press(n.End, n.InputType);
  RunUntil(n.End + 0.1);
  EXPECT_EQ(Judgements(), (std::vector<std::string>{"input interval missed", "input not in tolerance interval"}));
  EXPECT_EQ(LivesLeft(), 2);
}

TEST_F(Judging, InputsWhileTheHeroFallsAreJudgedButFree) {
  StartLevel(KirraLevel());
  RunUntil(10.0);
  const NoteConfig& n = *PlayerNotes()[0];
  RunUntil(n.End + 0.1);  // missed; a miss leaves input on
  ASSERT_EQ(LivesLeft(), 2);
  ASSERT_TRUE(Hero::falling);
  Press(n.End + 0.5, Other(n.InputType));
  RunUntil(n.End + 0.6);
  EXPECT_EQ(Judgements(), (std::vector<std::string>{"input interval missed", "input not in tolerance interval"}));
  EXPECT_EQ(LivesLeft(), 2);
  EXPECT_FALSE(UserInput::Instance->Active);  // until the restart
}

TEST_F(Judging, AHopEndsWithinOneTick) {
  StartLevel(KirraLevel());
  RunUntil(10.0);
  const NoteConfig& n = *PlayerNotes()[0];
  Press(n.PlayTime, n.InputType);
  RunUntil(n.PlayTime);
  ASSERT_EQ(Judgements(), std::vector<std::string>{"HIT"});
  EXPECT_FALSE(UserInput::Instance->Active);
  while (!UserInput::Instance->Active) backend->StepFrame();
  const double back = Time::timeAsDouble;
  EXPECT_LT(back, n.PlayTime + machine().TimePerMachineTick());
  EXPECT_GE(back, n.PlayTime + 2 * Hero::Instance->jumpTime);
}

// While the hero hops input is off, except a press inside the window of a note
// not yet judged: that one is judged as if no hop ran.
TEST_F(Judging, APressInsideAnUnjudgedWindowDuringAHopIsJudged) {
  struct Case {
    const char* name;
    bool rightType;
    std::vector<std::string> messages;
    int livesLeft;
  };
  const Case cases[] = {
      {"right type: a hit that restarts the hop", true, {"HIT", "HIT"}, 3},
      {"wrong type: a wrong input", false, {"HIT", "wrong input type"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartLevel(KirraLevel(LevelDifficulty::Nightmare));
    Hero::Instance->jumpTime = 1.0f;  // a hop of 2 s covers the rest of the tact
    RunUntil(10.0);
    auto notes = PlayerNotes();
    ASSERT_GE(notes.size(), 2u);
    const NoteConfig& first = *notes[0];
    const NoteConfig& second = *notes[1];
    Press(first.PlayTime, first.InputType);
    Press(second.PlayTime, c.rightType ? second.InputType : Other(second.InputType));
    RunUntil(second.PlayTime);
    EXPECT_EQ(Judgements(), c.messages);
    EXPECT_EQ(Events("input").size(), 2u);
    EXPECT_EQ(LivesLeft(), c.livesLeft);
    if (c.rightType) {
      EXPECT_TRUE(Hero::Instance->hopping());
      // The restarted hop ends 2 s after the second hit, at the rest height.
      while (!UserInput::Instance->Active && Time::timeAsDouble < second.PlayTime + 3) backend->StepFrame();
      EXPECT_GE(Time::timeAsDouble, static_cast<float>(second.PlayTime) + 2.0f);
      EXPECT_FALSE(Hero::Instance->hopping());
      EXPECT_EQ(Hero::Instance->gameObject().transform.localPosition.y, -2.0f);
    } else {
      EXPECT_TRUE(Hero::falling);
      EXPECT_FALSE(Hero::Instance->hopping());
    }
  }
}

TEST_F(Judging, OtherPressesDuringAHopAreIgnored) {
  StartLevel(KirraLevel(LevelDifficulty::Nightmare));
  Hero::Instance->jumpTime = 1.0f;
  RunUntil(10.0);
  auto notes = PlayerNotes();
  ASSERT_FALSE(notes.empty());
  const NoteConfig& n = *notes[0];
  Press(n.PlayTime, n.InputType);
  Press(n.PlayTime + 2 / 64.0, n.InputType);  // the same window, already judged
  RunUntil(n.PlayTime + 3 / 64.0);
  EXPECT_EQ(Judgements(), std::vector<std::string>{"HIT"});
  EXPECT_EQ(Events("input").size(), 1u);
  auto ignored = Events("ignored");
  ASSERT_EQ(ignored.size(), 1u);
  EXPECT_EQ(ignored[0]["type"], EnumName(n.InputType));
  int inputSounds = 0;
  for (const auto& p : backend->plays())
    if (p.time >= n.PlayTime - 1 / 128.0 && (p.clip == "High" || p.clip == "Low")) ++inputSounds;
  EXPECT_EQ(inputSounds, 1);
  EXPECT_EQ(LivesLeft(), 3);
}

// In the frame in which a window closes the next one opens at once when its
// start has come, whichever of the machine and the input steps runs first: a
// press there meets its own note, also the first note of a player tact.
TEST_F(Judging, APressInTheFirstFrameOfAWindowMeetsItsNote) {
  for (int which : {0, 1}) {
    SCOPED_TRACE(which);
    Restart();
    StartLevel(KirraLevel(LevelDifficulty::Nightmare));
    RunUntil(10.0);
    auto notes = PlayerNotes();
    ASSERT_GT(notes.size(), static_cast<size_t>(which));
    const NoteConfig& n = *notes[static_cast<size_t>(which)];
    size_t index = 0;
    while (machine().noteList[index].get() != &n) ++index;
    ASSERT_GT(index, 0u);
    const NoteConfig& before = *machine().noteList[index - 1];
    for (int k = 0; k < which; ++k) Press(notes[static_cast<size_t>(k)]->PlayTime, notes[static_cast<size_t>(k)]->InputType);
    // The first frame at or after both the closing of the tick before and the opening.
    const double press = std::max(n.Start, before.End);
    Press(press, n.InputType);
    RunUntil(press + 1 / 64.0);
    EXPECT_EQ(Judgements(), std::vector<std::string>(static_cast<size_t>(which) + 1, "HIT"));
    EXPECT_TRUE(Events("refused").empty());
  }
}

TEST_F(Judging, TheThirdLostLifeEndsTheGame) {
  StartLevel(KirraLevel());
  RunUntil(40.0);  // nobody plays
  auto lives = Events("lives");
  ASSERT_EQ(lives.size(), 3u);
  EXPECT_EQ(lives[0]["left"], 2);
  EXPECT_EQ(lives[2]["left"], 0);
  // Inside the third LifeLost: the game is over before the notes are cleared
  // and before the miss is shown.
  size_t i = 0;
  while (!(trace[i]["event"] == "lives" && trace[i]["left"] == 0)) ++i;
  EXPECT_EQ(trace[i + 1]["event"], "gameover");
  EXPECT_EQ(trace[i + 2]["message"], "input interval missed");
  auto scenes = Events("scene");
  ASSERT_EQ(scenes.back()["name"], "Level Select");
  EXPECT_NEAR(scenes.back()["t"].get<double>(), lives[2]["t"].get<double>() + 1.0, 1 / 64.0);
}

TEST_F(Judging, FreestyleNeverCompletesAndScoresEveryTick) {
  StartLevel(KirraLevel(LevelDifficulty::Freestyle, 1));
  AddAutoPlayer();
  RunUntil(11.9);
  EXPECT_EQ(Score::score, 0);  // the count-in scores nothing
  RunUntil(30.0);
  bool flagged = false;
  for (const auto& n : Events("note")) flagged = flagged || n.contains("lastInLevel");
  EXPECT_TRUE(flagged);
  EXPECT_TRUE(Events("completed").empty());
  EXPECT_EQ(LivesLeft(), 3);
  const int ticks = static_cast<int>((machine().machineTickTime - 12.0) / 0.25);
  EXPECT_EQ(Score::score, ticks);
  EXPECT_EQ(Score::Instance->text->text, std::to_string(ticks));
  // Every cycle starts again at density 0 after its last pattern.
  for (const auto& p : Events("pattern")) {
    EXPECT_EQ(p["density"], 0);
    EXPECT_EQ(p["patternCounter"], 1);
  }
}

TEST_F(Judging, AGameOverOffersTheFreestyleScoreAsBestScore) {
  StartLevel(KirraLevel(LevelDifficulty::Freestyle, 3));
  RunUntil(40.0);  // nobody plays: three misses
  ASSERT_EQ(Events("gameover").size(), 1u);
  const int score = Score::score;
  EXPECT_GT(score, 0);
  EXPECT_EQ(AppState::HighScoreOf(HeroName::Kirra), score);
  EXPECT_EQ(AppState::totalHighScore, score);
  // Other levels leave the best scores alone.
  Restart();
  AppState::highScore[HeroName::Kirra] = 5;
  StartLevel(KirraLevel(LevelDifficulty::Hard, 3));
  RunUntil(40.0);
  ASSERT_EQ(Events("gameover").size(), 1u);
  EXPECT_EQ(Score::score, 0);
  EXPECT_EQ(AppState::HighScoreOf(HeroName::Kirra), 5);
  EXPECT_EQ(AppState::totalHighScore, 0);
}

TEST_F(Judging, TheBestScoreTextShowsANewBestBeforeTheSceneChanges) {
  StartLevel(KirraLevel(LevelDifficulty::Freestyle, 3));
  EXPECT_EQ(Score::Instance->top->text, "top: 0");
  std::string shown;
  while (Events("gameover").empty()) backend->StepFrame();
  shown = Score::Instance->top->text;
  EXPECT_EQ(shown, "top: " + std::to_string(Score::score));
}

TEST_F(Judging, PrintStateWritesFiveLines) {
  LogCapture log;
  NoteConfig n(12.0, UserInputType::High, 0.25f, 1);
  n.Completed = true;
  n.PrintState();
  ASSERT_EQ(log.Entries().size(), 5u);
  EXPECT_TRUE(log.Has(LogLevel::Info, "Start: 11.875"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "Time.time: 0"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "InputType: High"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "LastNoteInLevel: False"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "Completed: True"));
}

}  // namespace
}  // namespace hopsa::test
