/*
 * Chooses which difficulty button holds the keyboard focus when the level-select screen opens.
 * Start only raises a flag, and the first LateUpdate lowers it and runs FocusAfterRun once. That
 * method tries its candidates in order through FocusLevel, whose false result means the button is
 * missing, locked or inactive and the next candidate is due.
 */
#include "game/shell/LevelSelect.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/ui/Selectable.h"
#include "game/shell/AppState.h"
#include "game/shell/Character.h"

namespace hopsa {

void LevelSelect::UnlockAll() {
  for (GameObject* child : gameObject().children()) {
    if (auto* card = child->GetComponent<Character>())
      card->UnlockAll();
    else
      Log::Warning("LevelSelect: child '" + child->name + "' is not a hero card");
  }
}

bool LevelSelect::FocusFirstOpen() {
  for (GameObject* child : gameObject().children()) {
    auto* card = child->GetComponent<Character>();
    if (!card) continue;
    for (int i = 0; i < Character::kDifficulties; ++i) {
      Button* b = card->ButtonAt(i);
      if (b && b->interactable && b->isActiveAndEnabled()) {
        b->Select();
        return true;
      }
    }
  }
  return false;
}

bool LevelSelect::FocusLevel(HeroName hero, LevelDifficulty difficulty) {
  for (GameObject* child : gameObject().children()) {
    auto* card = child->GetComponent<Character>();
    if (!card || card->heroName != hero) continue;
    Button* b = card->ButtonAt(static_cast<int>(difficulty));
    if (b && b->interactable && b->isActiveAndEnabled()) {
      b->Select();
      return true;
    }
  }
  return false;
}

void LevelSelect::FocusAfterRun() {
  if (auto done = AppState::lastFirstCompletion) {
    const auto [hero, difficulty] = *done;
    // Freestyle is the last difficulty, so there is nothing after it; a first completion of Medium
    // (1) tries Hard (2).
    if (difficulty != LevelDifficulty::Freestyle &&
        FocusLevel(hero, static_cast<LevelDifficulty>(static_cast<int>(difficulty) + 1)))
      return;
    // Only Easy opens another hero's level, so this step is reached when the same hero's Medium
    // could not take the focus. Lidka is left out because the step goes one hero further.
    if (difficulty == LevelDifficulty::Easy && hero != HeroName::Lidka &&
        FocusLevel(static_cast<HeroName>(static_cast<int>(hero) + 1), LevelDifficulty::Easy))
      return;
  }
  if (AppState::levelSO && FocusLevel(AppState::levelSO->heroName, AppState::levelSO->difficulty)) return;
  FocusFirstOpen();
}

// The cards apply their unlock rules in their own Start, which may come after
// this one; the focus is chosen once they all have, before the first draw.
void LevelSelect::Start() { focusPending_ = true; }

void LevelSelect::Update() {
  if (Application::isDevelopmentBuild() && Input::GetKeyDown(Key::F1)) UnlockAll();
}

void LevelSelect::LateUpdate() {
  if (!focusPending_) return;
  // Cleared before the choice, so later frames leave the player's own focus moves alone.
  focusPending_ = false;
  FocusAfterRun();
}

}  // namespace hopsa
