#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/UIElement.h"

namespace hopsa {

// A level completed: a big smiling star pops up in the middle of the screen
// and little stars burst out around it, within the second before the level
// gives way to Level Select.
class Celebration : public Component {
 public:
  static inline Ref<Celebration> Instance;
  Ref<Image> star;
  std::vector<Ref<Image>> sparks;
  float starSize = 340;      // design pixels, at the end of the pop
  float sparkDistance = 430;  // how far the little stars fly

  void Play();
  bool playing() const { return playing_; }

  void Awake() override;
  void Start() override;

 private:
  void SetPop(float t);    // 0..1 (overshoots with the ease)
  void SetBurst(float t);  // 0..1
  float pop_ = 0, burst_ = 0;
  bool playing_ = false;
};

}  // namespace hopsa
