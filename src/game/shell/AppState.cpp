/*
 * Updates the progress held in static members and passes it to SaveGame as a SaveState snapshot.
 * LevelCompleted and FreestyleGameOver change the records and then save, while SetState puts a
 * loaded snapshot in their place without saving.
 */
#include "game/shell/AppState.h"

#include "engine/Services.h"
#include "game/level/Hero.h"
#include "game/shell/SaveGame.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {

bool AppState::IsMobile() { return Application::isMobilePlatform(); }

void AppState::Init() {
  totalHighScore = 0;
  for (HeroName hero : Hero::NameList()) {
    highScore[hero] = 0;
    levelCompleted[hero] = SerDictDifficultyBool();
    for (int d = 0; d < static_cast<int>(EnumNames<LevelDifficulty>::names.size()); ++d)
      levelCompleted[hero][static_cast<LevelDifficulty>(d)] = false;
  }
}

// Whether this is a first completion is settled before the mark is set, because afterwards it
// would always read as done. A repeat leaves the marks alone but still saves.
void AppState::LevelCompleted(HeroName hero, LevelDifficulty difficulty) {
  const bool unlocking = !IsCompleted(hero, difficulty);
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->LevelCompleted(unlocking);
  if (unlocking) {
    levelCompleted[hero][difficulty] = true;
    lastFirstCompletion = std::make_pair(hero, difficulty);
  }
  Save();
}

// The overall and the hero's best are judged separately: with 50 overall and 30 for the hero, a 40
// raises only the hero's. Equal scores change nothing, and one save covers both.
void AppState::FreestyleGameOver(HeroName hero, int32_t score) {
  bool changed = false;
  if (score > totalHighScore) {
    totalHighScore = score;
    changed = true;
  }
  if (score > HighScoreOf(hero)) {
    highScore[hero] = score;
    Save();
  } else if (changed) {
    Save();
  }
}

void AppState::Save() { SaveGame::Save(Current()); }

SaveState AppState::Current() { return SaveState(totalHighScore, highScore, levelCompleted, keptMembers); }

void AppState::SetState(SaveState saveState) {
  totalHighScore = saveState.TotalHighScore;
  highScore = std::move(saveState.HighScore);
  levelCompleted = std::move(saveState.LevelCompleted);
  keptMembers = std::move(saveState.Kept);
}

bool AppState::IsCompleted(HeroName hero, LevelDifficulty difficulty) {
  const SerDictDifficultyBool* perHero = levelCompleted.Find(hero);
  if (!perHero) return false;
  const bool* done = perHero->Find(difficulty);
  return done && *done;
}

int32_t AppState::HighScoreOf(HeroName hero) {
  const int32_t* s = highScore.Find(hero);
  return s ? *s : 0;
}

}  // namespace hopsa
