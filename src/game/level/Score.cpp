#include "game/level/Score.h"

#include "game/level/Hero.h"
#include "game/shell/AppState.h"

namespace hopsa {

void Score::Awake() { Instance = this; }

void Score::Start() {
  score = 0;
  UpdateScore();
  UpdateTopScore();
}

void Score::AddScore() {
  score += 1;
  UpdateScore();
}

void Score::Set(bool active) {
  if (Text* t = text.get()) t->gameObject().SetActive(active);
  if (GameObject* g = topGO.get()) g->SetActive(active);
}

void Score::UpdateScore() {
  if (Text* t = text.get()) t->text = std::to_string(score);
}

void Score::UpdateTopScore() {
  if (Text* t = top.get()) t->text = "top: " + std::to_string(TopScore());
}

// The running hero's best score.
int Score::TopScore() const {
  if (Hero* hero = Hero::Instance.get()) return AppState::HighScoreOf(hero->heroName);
  return AppState::levelSO ? AppState::HighScoreOf(AppState::levelSO->heroName) : 0;
}

void Score::FreestyleGameOver() {
  AppState::FreestyleGameOver(score);
  UpdateTopScore();
}

}  // namespace hopsa
