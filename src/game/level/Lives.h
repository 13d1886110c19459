#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace hopsa {

// The row of life icons; the third lost life ends the game.
class Lives : public Component {
 public:
  static inline Ref<Lives> Instance;
  int counter = 3;
  std::vector<Ref<GameObject>> lives;  // authored: the icons, each with a Life

  void LifeLost();
  void UpdateView();

  void Awake() override;
  void Start() override;
};

}  // namespace hopsa
