#pragma once
#include <deque>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/common/GameTypes.h"
#include "game/level/NoteConfig.h"
#include "game/level/PatternSO.h"

namespace hopsa {

class Hero;

// The level's sequencer: a clock of machine ticks derived from the tempo, a
// four-click count-in, then machine tacts (the machine plays the pattern) and
// player tacts (the player repeats it) in turn, each tact scheduled as one
// NoteConfig per tick with an input window. Driven once per frame; every
// scheduled time advances by fixed steps from the previous one, never from the
// frame clock, so the grid does not drift.
class Machine : public Component {
  HOPSA_TYPE(Machine, Component)
 public:
  static inline Ref<Machine> Instance;

  // Authored.
  Ref<GameObject> hero;        // its Hero component hops and falls
  int bpm = 120;               // beats per minute at timeScale 1
  int notesPerBeat = 2;        // machine ticks per beat
  int loopRepetitionLimit = 2; // machine tacts played with one pattern
  BoolArray highPattern = NewBoolArray(0);  // the current pattern; start values are the first backup
  BoolArray lowPattern = NewBoolArray(0);
  bool patternEditorMode = false;  // sound every tact, generate nothing, misses cost nothing

  // Copied from the level record at start.
  int beatsPerPattern = 4;
  int patternLimit = 1;
  float toleranceScale = 1;
  float timeScale = 1;

  BoolArray backupHigh = NewBoolArray(0);  // the pattern current before the last generation
  BoolArray backupLow = NewBoolArray(0);
  bool autoPlay = false;     // a machine tact is playing: player input is refused
  bool retardBlock = false;  // from each (re)start until the first window opens
  double machineTickTime = 0;
  // The current tact followed by the next one, one entry per tick, rests included.
  std::vector<std::shared_ptr<NoteConfig>> noteList;
  std::shared_ptr<NoteConfig> note;  // noteList[noteCounter]
  bool inputRequired = false;
  int noteCounter = 0;
  int tactCounter = 0;
  int patternCounter = 0;
  int loopRepetitionCounter = 0;
  double nextCreatedPatternTime = 0;
  int countdownCounter = 0;
  // Of the judged inputs, for measurements: how many so far, and the engine
  // clock the last one met the windows at (its stamp or its frame's time).
  int judgedInputs = 0;
  double judgedAt = 0;

  // Derived, 32-bit float in the order written.
  float TimePerMachineTick() const;  // timeScale x 60 / notesPerBeat / bpm
  int PatternLength() const;         // notesPerBeat x beatsPerPattern
  float TimePerPattern() const;      // T x PatternLength

  // Of the running machine, for the level's animations: its tick length
  // (0.25 s without a machine) and its time scale (1 without a machine).
  static float CurrentTick();
  static float CurrentTimeScale();

  // (Re)starts the machine after `delay` seconds (0 still waits one frame).
  Routine StartMachine(bool respawn, float delay);
  void MachineTick();
  void AddPattern(bool automat);
  void NewPattern(bool automat);
  // Judging: one player input against the current note. `pressTime` is the
  // press's engine-clock time; it counts only when judging by timestamp.
  void Input(UserInputType inputType, double pressTime);
  void Input(UserInputType inputType);  // pressed at this frame's time
  // The window step: opens and closes the current note's window, as of this
  // frame's clock.
  void CheckNoteInterval();
  // Brings the windows up to a press's time before the press is judged, so
  // that the press meets the note whose window it falls in: a window that
  // closes by then closes, and the next one opens at once instead of in the
  // following frame. Does nothing outside the groove. The time is the frame's
  // clock unless judging by timestamp (PlayerOptions judgeByTimestamp), when
  // it is `pressTime` (the windows never step back: a press stamped before
  // the last step meets the windows as they are).
  void OpenDueWindows(double pressTime);
  void OpenDueWindows();  // at this frame's time

  // TIMING OPTIONS (PlayerOptions, read as the windows step)
  //   judgeByTimestamp  a press is judged at its event's time: the machine
  //                     collects the frame's press (UserInput::Collect) before
  //                     its window step, so a press stamped inside a window
  //                     counts although the frame that delivers it lies past
  //                     the window's end, and a press stamped past the end is
  //                     late although its frame's clock is still inside.
  //   audioOffsetMs     the player hears the music late by this much: every
  //                     input window opens and closes that much later (the
  //                     windows step on the clock less the offset), with
  //                     timestamps on or off. The machine's own sounds keep
  //                     their times.
  // With both at their defaults the judging is the frame clock's, unchanged.
  static bool JudgingByTimestamp();
  static double AudioOffsetSeconds();
  // A player's note window is open and its note not yet judged.
  bool UnjudgedWindowOpen() const;
  void LifeLost();
  // Replaces the current pattern by a new one whose density rises with progress.
  void GenerateRandomPattern();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CheckNoteIntervalAt(double now);
  // The window clock for an engine-clock reading: less the audio offset and,
  // judging by timestamp, never before the last window step.
  double WindowClock(double engineTime) const;
  void CountInClick();
  void NoteAdvance();
  void SetPhase(LevelPhase phase);
  LevelPhase Phase() const;
  LevelDifficulty Difficulty() const;
  void ShowJudgement(bool correct, std::string_view message);
  Hero* HeroComponent() const;
  void TraceScheduled(size_t first, bool automat) const;

  // Every scheduled tick in time order, for the machine's sounds when the
  // windows run offset from them (the note index then is not the sounding
  // tick's); ticks whose time has passed leave.
  struct Tick {
    double playTime;
    int index;  // in its tact
    UserInputType type;
    bool automat;
  };
  std::deque<Tick> ticks_;
  double steppedTo_ = -std::numeric_limits<double>::infinity();  // the window clock of the last step
};

}  // namespace hopsa
