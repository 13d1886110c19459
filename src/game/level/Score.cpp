#include "game/level/Score.h"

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

// The hero's best score comes from the progress model, which records it at a
// Freestyle game over; until that model is in place there is none to show.
int Score::TopScore() const { return 0; }

void Score::FreestyleGameOver() { UpdateTopScore(); }

}  // namespace hopsa
