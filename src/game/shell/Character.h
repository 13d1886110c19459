#pragma once
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/level/LevelLibrarySO.h"
#include "game/common/GameTypes.h"

namespace hopsa {

class Button;

// A hero card of the level-select screen with its five difficulty buttons.
// When the card starts (every time the screen is entered) it opens the buttons
// the progress allows: a hero's Easy opens with the previous hero's Easy
// (Tumbo's is always open), and each further difficulty with the one before.
// A locked button is greyed out and shows a padlock; the button of a completed
// level shows a tick.
class Character : public Component {
  HOPSA_TYPE(Character, Component)
 public:
  static constexpr int kDifficulties = 5;
  static constexpr const char* kLockedChild = "Locked";        // the padlock on a button
  static constexpr const char* kCompletedChild = "Completed";  // the tick on a completed level's button

  // Authored.
  std::shared_ptr<const LevelLibrarySO> levelLibrary;
  HeroName heroName = HeroName::Tumbo;
  Ref<Button> easy, medium, hard, nightmare, freestyle;

  // The hero introduces itself.
  void PlayPresentation();
  // Chooses this hero's level of the given difficulty (0..4) and runs it.
  void StartLevel(int difficultyIndex);
  // Opens all five buttons while the screen is shown; the progress is unchanged.
  void UnlockAll();

  // The unlock rule for one button, read from the progress in AppState.
  static bool IsUnlocked(HeroName hero, LevelDifficulty difficulty);

  // The button of a difficulty (index = difficulty value), or null.
  Button* ButtonAt(int index) const;

  void Awake() override;
  void Start() override;

 private:
  void SetOpen(int index, bool open);

  std::array<Ref<Button>, kDifficulties> buttons_;
};

}  // namespace hopsa
