#include "game/level/Machine.h"

#include <algorithm>
#include <optional>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "game/level/Countdown.h"
#include "game/level/Hero.h"
#include "game/level/Level.h"
#include "game/level/LevelHost.h"
#include "game/level/Notes.h"
#include "game/level/Score.h"
#include "game/level/Tutorial.h"
#include "game/level/UserInput.h"
#include "game/level/presentation/HelpLights.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

float Machine::TimePerMachineTick() const {
  return timeScale * 60.0f / static_cast<float>(notesPerBeat) / static_cast<float>(bpm);
}
int Machine::PatternLength() const { return notesPerBeat * beatsPerPattern; }
float Machine::TimePerPattern() const { return TimePerMachineTick() * static_cast<float>(PatternLength()); }

float Machine::CurrentTick() {
  Machine* m = Instance.get();
  return m ? m->TimePerMachineTick() : 0.25f;
}

float Machine::CurrentTimeScale() {
  Machine* m = Instance.get();
  return m ? m->timeScale : 1.0f;
}

void Machine::Awake() { Instance = this; }

LevelPhase Machine::Phase() const {
  Level* level = Level::Instance.get();
  return level ? level->phase : LevelPhase::Silence;
}

LevelDifficulty Machine::Difficulty() const {
  Level* level = Level::Instance.get();
  return level ? level->difficulty : LevelDifficulty::Easy;
}

void Machine::SetPhase(LevelPhase phase) {
  Level* level = Level::Instance.get();
  if (!level) {
    Log::Error("Machine: the scene has no Level; the machine cannot run");
    return;
  }
  level->phase = phase;
  if (Trace::Enabled()) Trace::Event("phase").Str("phase", EnumName(phase)).Emit();
}

Hero* Machine::HeroComponent() const {
  GameObject* h = hero.get();
  return h ? h->GetComponent<Hero>() : nullptr;
}

// Level start: runs after the level and the hero have taken their difficulty
// and hero name from the chosen record (the scene creates them first).
void Machine::Start() {
  if (LevelHost::levelSO) {
    patternLimit = LevelHost::levelSO->patternLimit;
    timeScale = LevelHost::levelSO->timeScale;
    beatsPerPattern = LevelHost::levelSO->beatsPerPattern;
    toleranceScale = LevelHost::levelSO->toleranceScale;
  } else {
    Log::Error("Machine: no level record chosen; playing the machine's own values");
  }
  patternCounter = 0;
  // The pace of the frames before (the scene's loading among them) says
  // nothing of how this level will run: its first count-in measures anew.
  Audio::RestartFramePace();
  float delay = 0.5f;
  Level* level = Level::Instance.get();
  if (level && level->IsFirst()) {
    AudioPlayer* audio = AudioPlayer::Instance.get();
    delay = audio ? audio->PlayHelp() : 0.0f;
    // The areas light as the help names them; its length stays the delay.
    if (HelpLights* lights = HelpLights::Instance.get(); lights && audio) lights->Begin(audio->HelpClip());
  }
  StartRoutine(StartMachine(false, delay));
  if (Tutorial* t = Tutorial::Instance.get()) t->SetTransparent();
}

Routine Machine::StartMachine(bool respawn, float delay) {
  co_await Wait(delay);
  // A new beat: the delay from a tick to its sound (and to the moment the
  // machine's notes reach the hit line) follows the frames this machine
  // holds, fixed from here to the next count-in.
  Audio::AdoptFramePace();
  retardBlock = true;
  noteList.clear();  // the notes of the previous run are dropped
  note.reset();
  ticks_.clear();
  steppedTo_ = -std::numeric_limits<double>::infinity();
  SetPhase(LevelPhase::Click);
  countdownCounter = noteCounter = tactCounter = loopRepetitionCounter = 0;
  autoPlay = false;
  inputRequired = false;
  machineTickTime = Time::time;
  nextCreatedPatternTime = static_cast<double>(Time::time + TimePerPattern());
  if (patternCounter >= patternLimit) {
    // The silent pattern had already followed the last one: bring the last
    // real pattern back, so its last player repetition completes the level again.
    highPattern = CopyBoolArray(backupHigh);
    lowPattern = CopyBoolArray(backupLow);
  }
  // A restart after a lost life replays the current pattern.
  if (!patternEditorMode && !respawn) GenerateRandomPattern();
  noteList.reserve(static_cast<size_t>(2 * PatternLength()));
  AddPattern(true);
  AddPattern(false);
  if (!noteList.empty()) note = noteList.front();
  if (Hero* h = HeroComponent())
    h->Run();
  else
    Log::Error("Machine: no hero to run; player input stays off");
}

void Machine::Update() {
  const LevelPhase phase = Phase();
  if (phase == LevelPhase::Click) {
    if (machineTickTime <= Time::time) CountInClick();
  } else if (phase == LevelPhase::Groove) {
    // Judging by timestamp, this frame's press meets the windows as of its
    // time before they step on to the frame's.
    if (JudgingByTimestamp())
      if (UserInput* input = UserInput::Instance.get(); input && input->isActiveAndEnabled()) input->Collect();
    if (Phase() == LevelPhase::Groove) CheckNoteInterval();
    // A life lost in the window step silences the machine at once.
    if (Phase() == LevelPhase::Groove && machineTickTime <= Time::time) MachineTick();
  }
}

void Machine::CountInClick() {
  const float T = TimePerMachineTick();
  const bool first = countdownCounter == 0;
  if (Trace::Enabled()) Trace::Event("metronome").Bool("first", first).Emit();
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayMetronome(first, machineTickTime);
  countdownCounter += 1;
  machineTickTime += 2.0f * T;  // the count-in clicks every second tick
  bool last = false;
  if (countdownCounter == 4) {
    SetPhase(LevelPhase::Groove);
    if (Tutorial* t = Tutorial::Instance.get()) t->FadeIn(2.0f * T);
    last = true;
  }
  const int value = 5 - countdownCounter;
  if (Trace::Enabled()) Trace::Event("countdown").Int("value", value).Bool("last", last).Emit();
  if (Countdown* c = Countdown::Instance.get()) c->Tick(value, last);
}

void Machine::MachineTick() {
  if (Difficulty() == LevelDifficulty::Freestyle)
    if (Score* s = Score::Instance.get()) s->AddScore();
  AudioPlayer* audio = AudioPlayer::Instance.get();
  const float T = TimePerMachineTick();
  while (!ticks_.empty() && ticks_.front().playTime < machineTickTime - 0.5 * T) ticks_.pop_front();
  // The sound follows the note index, which the window closings advance. With
  // an audio offset the windows, and so the index, run offset from the
  // sounds: the tick sounding now is looked up by its time instead.
  int index = noteCounter;
  bool machineTact = tactCounter % 2 == 0;
  std::optional<UserInputType> scheduled;
  if (AudioOffsetSeconds() != 0 && !patternEditorMode && !ticks_.empty() &&
      ticks_.front().playTime <= machineTickTime + 0.5 * T) {
    index = ticks_.front().index;
    machineTact = ticks_.front().automat;
    scheduled = ticks_.front().type;
  }
  if (index % notesPerBeat == 0) {
    const bool first = index == 0;
    if (Trace::Enabled()) Trace::Event("metronome").Bool("first", first).Emit();
    if (audio) audio->PlayMetronome(first, machineTickTime);
  }
  if (machineTact || patternEditorMode) {
    UserInputType type = UserInputType::None;
    if (scheduled)
      type = *scheduled;
    else if (At(lowPattern, noteCounter))
      type = UserInputType::Low;
    else if (At(highPattern, noteCounter))
      type = UserInputType::High;
    if (type != UserInputType::None) {
      if (Trace::Enabled()) Trace::Event("automat").Str("type", EnumName(type)).Emit();
      if (audio) audio->PlayAutomatSound(AudioPlayer::SoundTypeOf(type), machineTickTime);
    }
  }
  machineTickTime += TimePerMachineTick();
}

void Machine::AddPattern(bool automat) {
  if (Phase() == LevelPhase::Silence) return;
  const float T = TimePerMachineTick();
  // Stands in for the last note when the pattern has none.
  NoteConfig placeholder(0, UserInputType::None, T, toleranceScale);
  NoteConfig* last = &placeholder;
  const size_t first = noteList.size();
  Notes* notes = Notes::Instance.get();
  // One note per tick of the pattern; the note advance removes as many per tact.
  const int length = PatternLength();
  for (int j = 0; j < length; ++j) {
    const bool low = At(lowPattern, j);
    const bool high = At(highPattern, j);
    const UserInputType type = low ? UserInputType::Low : (high ? UserInputType::High : UserInputType::None);
    auto config = std::make_shared<NoteConfig>(nextCreatedPatternTime + T * static_cast<float>(j), type, T,
                                               toleranceScale);
    noteList.push_back(config);
    ticks_.push_back({config->PlayTime, j, type, automat});
    if (low || high) {
      if (notes) notes->NewNote(config, automat);
    }
    if (type != UserInputType::None) last = config.get();
  }
  last->IsLastNoteInPattern = true;
  if (last->InputType != UserInputType::None && !automat && loopRepetitionCounter == loopRepetitionLimit - 1 &&
      patternCounter == patternLimit)
    last->IsLastNoteInLevel = true;
  tactCounter += 1;
  nextCreatedPatternTime += TimePerPattern();
  if (Trace::Enabled()) TraceScheduled(first, automat);
}

void Machine::TraceScheduled(size_t first, bool automat) const {
  for (size_t i = first; i < noteList.size(); ++i) {
    const NoteConfig& n = *noteList[i];
    if (n.InputType == UserInputType::None) continue;
    auto e = Trace::Event("note");
    e.Num("playTime", n.PlayTime).Num("start", n.Start).Num("end", n.End).Str("type", EnumName(n.InputType));
    e.Bool("automat", automat);
    if (n.IsLastNoteInLevel) e.Bool("lastInLevel", true);
    e.Emit();
  }
}

void Machine::NewPattern(bool automat) {
  const auto remove = std::min(noteList.size(), static_cast<size_t>(PatternLength()));
  noteList.erase(noteList.begin(), noteList.begin() + static_cast<long>(remove));
  AddPattern(automat);
}

void Machine::NoteAdvance() {
  noteCounter += 1;
  if (noteCounter == PatternLength()) {
    noteCounter = 0;
    const bool machineTactEnded = tactCounter % 2 == 0;
    if (!patternEditorMode && machineTactEnded) {
      loopRepetitionCounter += 1;
      if (loopRepetitionCounter >= loopRepetitionLimit) {
        loopRepetitionCounter = 0;
        GenerateRandomPattern();
      }
    }
    NewPattern(machineTactEnded);
  }
  if (noteCounter < static_cast<int>(noteList.size())) {
    note = noteList[static_cast<size_t>(noteCounter)];
  } else {
    Log::Error("Machine: no scheduled note at index " + std::to_string(noteCounter));
    note.reset();
  }
}

}  // namespace hopsa
