#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// The Freestyle score: one point per machine tick, and the hero's best score.
class Score : public Component {
 public:
  static inline Ref<Score> Instance;
  static inline int score = 0;
  Ref<Text> text;
  Ref<GameObject> topGO;
  Ref<Text> top;

  void AddScore();
  void Set(bool active);
  void UpdateScore();
  void UpdateTopScore();
  void FreestyleGameOver();

  void Awake() override;
  void Start() override;

 private:
  int TopScore() const;
};

}  // namespace hopsa
