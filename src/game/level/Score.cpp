#include "game/level/Score.h"

#include "game/level/Hero.h"
#include "game/level/LevelHost.h"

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

// The running hero's best score, as the shell keeps it.
int Score::TopScore() const {
  if (!LevelHost::highScoreOf) return 0;
  if (Hero* hero = Hero::Instance.get()) return LevelHost::highScoreOf(hero->heroName);
  return LevelHost::levelSO ? LevelHost::highScoreOf(LevelHost::levelSO->heroName) : 0;
}

void Score::FreestyleGameOver() {
  // The shell keeps the score as the hero's and the overall best where it is
  // higher, and saves when either changed.
  if (auto run = LevelHost::Running("Score.FreestyleGameOver"); run && LevelHost::freestyleGameOver)
    LevelHost::freestyleGameOver(run->hero, run->difficulty, score);
  UpdateTopScore();
}

}  // namespace hopsa
