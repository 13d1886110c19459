/*
 * Takes the chosen level's difficulty at start, sets the darkness, score and music to match, and
 * later ends the run. GameOver and Completed each report their outcome and then start the same
 * Exit routine, which waits a second before asking the shell for the level-select screen. The
 * other scene objects are optional: each is skipped when absent.
 */
#include "game/level/Level.h"

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/level/LevelHost.h"
#include "game/level/NightmareDarkness.h"
#include "game/level/Score.h"
#include "game/level/UserInput.h"
#include "game/level/presentation/Celebration.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

bool Level::IsFirst() const {
  // The difficulty is copied from the record in Start, so before that this compares the authored
  // value.
  return difficulty == Difficulty::Easy && LevelHost::levelSO && LevelHost::levelSO->heroName == HeroName::Tumbo;
}

void Level::Awake() {
  Instance = this;
  // Filled here because Start and Hero::Start both read the record.
  if (!LevelHost::levelSO) {
    Log::Warning("Testing LevelSO");
    LevelHost::levelSO = testedLevelSO;
  }
}

void Level::Start() {
  if (LevelHost::levelSO) difficulty = LevelHost::levelSO->difficulty;
  if (NightmareDarkness* d = NightmareDarkness::Instance.get()) d->Set(IsNightmare());
  if (Score* s = Score::Instance.get()) s->Set(IsFreestyle());
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->StopMusic();
}

void Level::GameOver() {
  if (Trace::Enabled()) Trace::Event("gameover").Emit();
  if (Score* s = Score::Instance.get()) s->FreestyleGameOver();
  StartRoutine(Exit());
}

void Level::Completed() {
  if (Trace::Enabled()) Trace::Event("completed").Emit();
  // Input goes off first, so presses during the celebration and the wait do not count.
  if (UserInput* input = UserInput::Instance.get()) input->Active = false;
  if (Celebration* c = Celebration::Instance.get()) c->Play();
  // The shell records the level, plays the completion speech and saves.
  if (auto run = LevelHost::Running("Level.Completed"); run && LevelHost::levelCompleted)
    LevelHost::levelCompleted(run->hero, run->difficulty);
  // Started even when no outcome could be reported, so the scene still ends.
  StartRoutine(Exit());
}

Routine Level::Exit() {
  co_await Wait(1.0);
  // The shell stops the tweens, starts the menu music and loads "Level Select".
  if (LevelHost::startLevelSelect) LevelHost::startLevelSelect();
}

}  // namespace hopsa
