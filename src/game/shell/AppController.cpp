/*
 * Moves the program between its scenes and sets up the progress. Awake makes the first controller
 * the lasting one, clears AppState and, in the home scene, connects the save game's listeners;
 * Start then loads the save there, except on mobile. HostLevel fills the hooks of LevelHost,
 * through which the level reaches AppState and the way back.
 */
#include "game/shell/AppController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "game/level/LevelHost.h"
#include "game/shell/AppState.h"
#include "game/shell/SaveGame.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {
namespace {
// Matches part of the name, so a longer scene name that contains Home counts too.
bool InHomeScene() { return SceneManager::ActiveSceneName().find(AppController::kHome) != std::string::npos; }

void PlayMusic() {
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayMusic();
}
}  // namespace

void AppController::Awake() {
  if (Instance && Instance.get() != this) {
    // Start tests this flag, so a copy does not load the save over the run's progress.
    duplicate_ = true;
    Destroy(gameObject());
    return;
  }
  Instance = this;
  AppState::Init();
  // The settings menu's object, which hosts its channel, is laid out before this one.
  if (InHomeScene()) SaveGame::InitListeners();
  DontDestroyOnLoad(gameObject());
}

void AppController::Start() {
  if (duplicate_ || AppState::IsMobile()) return;
  if (InHomeScene()) SaveGame::Load();
}

void AppController::StartLevel() {
  Tweens::KillAll(false);
  SceneManager::LoadScene(kLevel);
}

void AppController::StartLevelSelect() {
  Tweens::KillAll(false);
  PlayMusic();
  SceneManager::LoadScene(kLevelSelect);
}

void AppController::StartHome() {
  Tweens::KillAll(false);
  PlayMusic();
  SceneManager::LoadScene(kHome);
}

void AppController::HostLevel() {
  LevelHost::highScoreOf = AppState::HighScoreOf;
  LevelHost::levelCompleted = AppState::LevelCompleted;
  // AppState keeps freestyle scores by hero alone, so the difficulty is dropped here.
  LevelHost::freestyleGameOver = [](HeroName hero, LevelDifficulty, int32_t score) {
    AppState::FreestyleGameOver(hero, score);
  };
  LevelHost::startLevelSelect = StartLevelSelect;
}

}  // namespace hopsa
