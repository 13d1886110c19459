/*
 * Turns the progress in AppState into open or locked buttons on one hero's card, and a chosen
 * difficulty into a running level. Awake gathers the five authored references into an array
 * indexed by difficulty value, and the other methods reach the buttons through ButtonAt, so Awake
 * has to run before them. StartLevel passes the chosen level on through AppState::levelSO, which
 * it sets before it calls AppController.
 */
#include "game/shell/Character.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "game/shell/AppController.h"
#include "game/shell/AppState.h"
#include "game/sound/AudioPlayer.h"

namespace hopsa {
// A hero or difficulty missing from a loaded progress reads as not completed.
bool Character::IsUnlocked(HeroName hero, LevelDifficulty difficulty) {
  if (difficulty == LevelDifficulty::Easy) {
    // Tumbo must be answered first, because the line below steps one hero back and Tumbo has none
    // before it.
    if (hero == HeroName::Tumbo) return true;
    return AppState::IsCompleted(static_cast<HeroName>(static_cast<int>(hero) - 1), LevelDifficulty::Easy);
  }
  // Medium (1) looks up Easy (0) of the same hero, and Freestyle (4) looks up Nightmare (3).
  return AppState::IsCompleted(hero, static_cast<LevelDifficulty>(static_cast<int>(difficulty) - 1));
}

void Character::Awake() { buttons_ = {easy, medium, hard, nightmare, freestyle}; }

void Character::Start() {
  for (int i = 0; i < kDifficulties; ++i) {
    const auto difficulty = static_cast<LevelDifficulty>(i);
    SetOpen(i, IsUnlocked(heroName, difficulty));
    if (Button* b = ButtonAt(i))
      if (GameObject* tick = b->gameObject().FindChild(kCompletedChild))
        tick->SetActive(AppState::IsCompleted(heroName, difficulty));
  }
}

Button* Character::ButtonAt(int index) const {
  if (index < 0 || index >= kDifficulties) return nullptr;
  return buttons_[static_cast<size_t>(index)].get();
}

void Character::SetOpen(int index, bool open) {
  Button* b = ButtonAt(index);
  if (!b) return;
  b->interactable = open;
  if (GameObject* padlock = b->gameObject().FindChild(kLockedChild)) padlock->SetActive(!open);
}

void Character::UnlockAll() {
  for (int i = 0; i < kDifficulties; ++i) SetOpen(i, true);
}

void Character::PlayPresentation() {
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayPresentation(heroName);
}

void Character::StartLevel(int difficultyIndex) {
  if (!levelLibrary) {
    Log::Error("Character " + EnumName(heroName) + " has no level library");
    return;
  }
  if (difficultyIndex < 0 || difficultyIndex >= kDifficulties) {
    Log::Error("Character " + EnumName(heroName) + ": no difficulty " + std::to_string(difficultyIndex));
    return;
  }
  AppState::levelSO = levelLibrary->GetLevelSO(heroName, static_cast<LevelDifficulty>(difficultyIndex));
  // A first completion left from an earlier run would otherwise still steer LevelSelect's focus
  // after this one.
  AppState::lastFirstCompletion.reset();
  AppController::StartLevel();
  if (AudioPlayer* audio = AudioPlayer::Instance.get()) audio->PlayFx(AudioPlayer::SoundType::ButtonClick);
}

}  // namespace hopsa
