// The judging half of the machine: input windows, player inputs and the penalty.
#include <algorithm>

#include "engine/Time.h"
#include "engine/Trace.h"
#include "game/level/Hero.h"
#include "game/level/Level.h"
#include "game/level/Lives.h"
#include "game/level/Machine.h"
#include "game/level/Notes.h"
#include "game/level/Result.h"
#include "game/options/PlayerOptions.h"
#include "game/level/UserInput.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

namespace {
constexpr std::string_view kHit = "HIT";
constexpr std::string_view kNotInInterval = "input not in tolerance interval";
constexpr std::string_view kAlreadyCompleted = "input already completed";
constexpr std::string_view kWrongType = "wrong input type";
constexpr std::string_view kMissed = "input interval missed";

void DeactivateInput() {
  if (UserInput* u = UserInput::Instance.get()) u->Active = false;
}
}  // namespace

bool Machine::JudgingByTimestamp() { return PlayerOptions::Current().judgeByTimestamp; }
double Machine::AudioOffsetSeconds() { return static_cast<double>(PlayerOptions::Current().audioOffsetMs) / 1000.0; }

double Machine::WindowClock(double engineTime) const {
  const double t = engineTime - AudioOffsetSeconds();  // exact with no offset
  return JudgingByTimestamp() ? std::max(t, steppedTo_) : t;
}

// The frame's clock is the 32-bit float the game reads (Time::time), as the
// windows have always stepped on it.
void Machine::CheckNoteInterval() { CheckNoteIntervalAt(WindowClock(static_cast<double>(Time::time))); }

void Machine::CheckNoteIntervalAt(double now) {
  if (!note) return;
  steppedTo_ = std::max(steppedTo_, now);
  if (note->Start <= now && !note->IntervalEntered) {
    note->IntervalEntered = true;
    if (noteCounter == 0) {
      // Tacts alternate, starting with a machine tact after every (re)start,
      // so this toggle sets autoPlay for machine tacts and clears it for player tacts.
      retardBlock = false;
      autoPlay = !autoPlay;
    }
    if (!autoPlay) inputRequired = note->InputType != UserInputType::None;
  }
  if (note->End <= now) {
    inputRequired = false;
    if (!autoPlay && note->InputType != UserInputType::None && !note->Completed) {
      if (!patternEditorMode && !Hero::falling) {
        LifeLost();
        if (Hero* h = HeroComponent()) StartRoutine(h->Fall());
      }
      ShowJudgement(false, kMissed);
    }
    NoteAdvance();
  }
}

void Machine::OpenDueWindows() { OpenDueWindows(static_cast<double>(Time::time)); }

void Machine::OpenDueWindows(double pressTime) {
  if (!note || Phase() != LevelPhase::Groove) return;
  const double now = WindowClock(JudgingByTimestamp() ? pressTime : static_cast<double>(Time::time));
  const bool closing = note->End <= now;
  CheckNoteIntervalAt(now);
  // Only after a closing: the next window opens now if its start has come.
  if (closing && Phase() == LevelPhase::Groove) CheckNoteIntervalAt(now);
}

bool Machine::UnjudgedWindowOpen() const {
  return inputRequired && note && !note->Completed && !autoPlay && !retardBlock && Phase() == LevelPhase::Groove;
}

void Machine::Input(UserInputType inputType) { Input(inputType, Time::timeAsDouble); }

void Machine::Input(UserInputType inputType, double pressTime) {
  if (JudgingByTimestamp()) OpenDueWindows(pressTime);
  judgedInputs += 1;
  judgedAt = WindowClock(JudgingByTimestamp() ? pressTime : static_cast<double>(Time::time)) + AudioOffsetSeconds();
  std::string_view message;
  if (!inputRequired) {
    message = kNotInInterval;
  } else if (note->Completed) {
    message = kAlreadyCompleted;
  } else if (inputType == note->InputType) {
    note->Completed = true;
    if (note->IsLastNoteInPattern)
      if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayEffect();
    Level* level = Level::Instance.get();
    if (note->IsLastNoteInLevel && level && !level->IsFreestyle()) level->Completed();
    if (Hero* h = HeroComponent()) h->Jump(true);
    DeactivateInput();  // input resumes when the hop ends
    ShowJudgement(true, kHit);
    return;
  } else {
    message = kWrongType;
  }
  if (!Hero::falling) {
    if (Hero* h = HeroComponent()) h->Jump(false);  // the dip also starts the fall
    LifeLost();
  }
  DeactivateInput();  // input resumes when the machine restarts
  ShowJudgement(false, message);
}

void Machine::LifeLost() {
  patternCounter -= 1;  // the interrupted pattern does not count
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) {
    audio->PlaySoundType(AudioPlayer::SoundType::FailSpeech);
    audio->PlayFx(AudioPlayer::SoundType::FailFx);
  }
  SetPhase(LevelPhase::Silence);
  if (Lives* lives = Lives::Instance.get()) lives->LifeLost();
  if (Notes* notes = Notes::Instance.get()) notes->Clear();
}

void Machine::ShowJudgement(bool correct, std::string_view message) {
  if (Trace::Enabled()) Trace::Event("judgement").Str("message", message).Bool("correct", correct).Emit();
  if (Result* r = Result::Instance.get()) r->Play(correct, std::string(message));
}

}  // namespace hopsa
