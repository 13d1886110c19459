#include "game/level/Level.h"

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/level/NightmareDarkness.h"
#include "game/level/Score.h"
#include "game/level/UserInput.h"
#include "game/shell/AppController.h"
#include "game/shell/AppState.h"
#include "game/shell/AudioPlayer.h"

namespace hopsa {

bool Level::IsFirst() const {
  return difficulty == Difficulty::Easy && AppState::levelSO && AppState::levelSO->heroName == HeroName::Tumbo;
}

void Level::Awake() {
  Instance = this;
  if (!AppState::levelSO) {
    Log::Warning("Testing LevelSO");
    AppState::levelSO = testedLevelSO;
  }
}

void Level::Start() {
  if (AppState::levelSO) difficulty = AppState::levelSO->difficulty;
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
  if (UserInput* input = UserInput::Instance.get()) input->Active = false;
  AppState::LevelCompleted();  // records the level, plays the completion speech, saves
  StartRoutine(Exit());
}

Routine Level::Exit() {
  co_await Wait(1.0);
  // Also without an application controller (a level started on its own).
  AppController::StartLevelSelect();
}

}  // namespace hopsa
